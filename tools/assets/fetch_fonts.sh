#!/usr/bin/env bash
# Refreshes assets/fonts from the npm packages that redistribute Montserrat and, for the Arabic
# letters Montserrat lacks, Noto Sans Arabic. Only the weights the theme draws with are kept:
# 400, 500, 600 and 700 upright. The fonts are committed, so the build never needs npm; run this
# only to update them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fetch() { # <npm package> <file prefix in the package> <file prefix in assets/fonts>
  rm -rf "$tmp/package"
  (cd "$tmp" && rm -f ./*.tgz && npm pack --silent "$1" >/dev/null && tar xzf ./*.tgz)
  for weight in 400Regular 500Medium 600SemiBold 700Bold; do
    cp "$tmp/package/$weight/$2_$weight.ttf" "$root/assets/fonts/$3-${weight#[0-9][0-9][0-9]}.ttf"
  done
}
fetch @expo-google-fonts/montserrat Montserrat Montserrat
fetch @expo-google-fonts/noto-sans-arabic NotoSansArabic NotoSansArabic
cp "$tmp/package/LICENSE_FONT" "$root/assets/fonts/OFL-NotoSansArabic.txt"
