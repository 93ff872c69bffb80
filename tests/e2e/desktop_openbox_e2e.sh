#!/usr/bin/env bash
# The desktop session under openbox.
exec bash "$(dirname "$0")/desktop_session.sh" "${1:?path to vardel-cube}" openbox
