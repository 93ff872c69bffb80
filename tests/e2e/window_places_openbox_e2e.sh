#!/usr/bin/env bash
# Where the windows open, under openbox.
exec bash "$(dirname "$0")/window_places.sh" "${1:?path to vardel-cube}" openbox
