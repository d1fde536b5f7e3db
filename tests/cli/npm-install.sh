#!/bin/sh
# Installs the npm package age-encryption that the interop tests run against
# into $1 (inside the build folder, never the tree). Without npm or its
# registry the interop tests skip, with a message; this step never fails.
dir=$1
version=0.3.1
if [ -f "$dir/node_modules/age-encryption/package.json" ] &&
  grep -q "\"version\": \"$version\"" "$dir/node_modules/age-encryption/package.json"; then
  exit 0
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "npm-install: no node/npm here; the age-encryption interop tests will skip"
  exit 0
fi
mkdir -p "$dir"
if ! timeout 300 npm install --prefix "$dir" --no-audit --no-fund --loglevel=error \
  "age-encryption@$version"; then
  echo "npm-install: the npm registry is unreachable; the age-encryption interop tests will skip"
fi
exit 0
