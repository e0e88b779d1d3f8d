#!/bin/sh
# Strips a program for the package as Debian's own tools do: the symbols and
# the compiler's notes that no one needs at run time.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
