#!/usr/bin/env bash
# Where the windows open, under xfwm4.
exec bash "$(dirname "$0")/window_places.sh" "${1:?path to vardel-cube}" xfwm4
