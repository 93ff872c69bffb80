// A core header that reaches for Qt: the layer check must refuse it.
#pragma once
#include <QString>
