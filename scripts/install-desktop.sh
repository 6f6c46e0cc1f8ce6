#!/bin/sh
# Placeholder kept minimal until the file associations are built: nothing to install yet.
exit 0
