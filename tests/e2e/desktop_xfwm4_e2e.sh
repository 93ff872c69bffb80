#!/usr/bin/env bash
# The desktop session under xfwm4, a second manager that reads the hints its own way.
exec bash "$(dirname "$0")/desktop_session.sh" "${1:?path to vardel-cube}" xfwm4
