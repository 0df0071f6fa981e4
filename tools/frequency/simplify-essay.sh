#!/bin/sh
# simplify-essay.sh OPENCC ESSAY OUT: "word<TAB>count" lines in simplified characters, one line per
# word, counts of words that fold together added up, sorted by byte order so that the file is the
# same on every run.
set -eu
tmp="$3.tmp"
"$1" -c t2s.json -i "$2" \
  | awk -F '\t' 'NF == 2 && $1 != "" { n[$1] += $2 } END { for (w in n) printf "%s\t%d\n", w, n[w] }' \
  | LC_ALL=C sort > "$tmp"
test -s "$tmp"
mv "$tmp" "$3"
