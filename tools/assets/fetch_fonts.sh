#!/usr/bin/env bash
# Refreshes assets/fonts from the npm package that redistributes Montserrat.
# Only the weights the theme draws with are kept: 400, 500, 600 and 700 upright.
# The fonts are committed, so the build never needs npm; run this only to update them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm pack --silent @expo-google-fonts/montserrat >/dev/null && tar xzf ./*.tgz)
for weight in 400Regular 500Medium 600SemiBold 700Bold; do
  cp "$tmp/package/$weight/Montserrat_$weight.ttf" "$root/assets/fonts/Montserrat-${weight#[0-9][0-9][0-9]}.ttf"
done
