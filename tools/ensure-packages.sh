#!/bin/sh
# Installs the Debian packages the build and the tests need, or names the one
# apt-get line to run when we are not root.
missing=""
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing:$missing"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing || exit 1
else
  echo "Some packages are missing. Run this, then try again:"
  echo "  sudo apt-get install$missing"
  exit 1
fi
