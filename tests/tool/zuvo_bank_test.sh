#!/bin/sh
# zuvo-bank end to end: build the shipped source, dump every table, and check that a damaged field is reported
# with its question's id and a failing exit code; the usage it prints is its manual page's synopsis.
#
# Usage: zuvo_bank_test.sh TOOL MANUAL_PAGE SOURCE...
set -eu
tool=$1
manual=$2
shift 2
# The remaining arguments are the files of the question source.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat "$@" > "$work/source.txt"
source=$work/source.txt

fail() { echo "FAIL: $*"; exit 1; }

"$tool" build "$@" "$work/Word.mdb"
"$tool" dump "$work/Word.mdb" > "$work/word.tsv"
"$tool" dump "$work/Word.mdb" word > "$work/word2.tsv"
cmp -s "$work/word.tsv" "$work/word2.tsv" || fail "word is not the default table"
"$tool" dump "$work/Word.mdb" tmlx > "$work/tmlx.tsv"
"$tool" dump "$work/Word.mdb" Tmfl > "$work/tmfl.tsv"

questions=$(grep -c '^[[:space:]]*- id:' "$source" || true)
[ "$(wc -l < "$work/word.tsv")" -eq "$questions" ] || fail "dump has $(wc -l < "$work/word.tsv") rows, source $questions"
# Thirteen columns on every row: Id, Tmlx, kslx, tmfldm, zdtm, DA, image, Tm, HD1 to HD4, jx.
awk -F'\t' 'NF != 13 { print "row " NR " has " NF " columns"; bad = 1 } END { exit bad }' "$work/word.tsv" || fail "column count"
# The question, option and explanation texts come out decoded, as the source has them; every explanation is there.
cut -f13 "$work/word.tsv" | grep -qx '' && fail "a question without its explanation"
# One process for the thousands of texts: a grep apiece took over a minute on a busy machine.
python3 - "$work/word.tsv" "$source" <<'PY' || fail "decoded texts not in the source"
import sys
source = open(sys.argv[2], encoding="utf-8").read()
rows = open(sys.argv[1], encoding="utf-8").read().splitlines()
missing = [text for row in rows for text in row.split("\t")[7:13] if text and text not in source]
for text in missing[:5]:
    print(f"not in the source: {text}")
sys.exit(1 if missing else 0)
PY
[ -s "$work/tmlx.tsv" ] && [ -s "$work/tmfl.tsv" ] || fail "empty tmlx or Tmfl dump"

# Building twice gives the same bank, row for row.
"$tool" build "$@" "$work/Again.mdb"
"$tool" dump "$work/Again.mdb" > "$work/again.tsv"
cmp -s "$work/word.tsv" "$work/again.tsv" || fail "a second build differs"

first=$(cut -f1 "$work/word.tsv" | head -n 1)
# An upgrade by hand: the learner's key point comes along into a copy of the other bank; a missing old bank
# leaves no copy.
python3 - "$work/Word.mdb" "$first" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("update word set zdtm = 'learner' where Id = ?", (int(sys.argv[2]),))
db.commit()
PY
"$tool" upgrade "$work/Word.mdb" "$work/Again.mdb" "$work/Up.mdb"
"$tool" dump "$work/Up.mdb" | head -n 1 | cut -f5 | grep -qx learner || fail "upgrade: the key point stayed behind"
[ "$(wc -l < "$work/word.tsv")" -eq "$("$tool" dump "$work/Up.mdb" | wc -l)" ] || fail "upgrade: rows lost or gained"
if "$tool" upgrade "$work/missing.mdb" "$work/Again.mdb" "$work/Up2.mdb" 2>/dev/null; then fail "upgrade from nothing"; fi
[ ! -e "$work/Up2.mdb" ] || fail "a refused upgrade left a bank"
# Again, and from the bank onto itself: the learner's rows and tables are replaced, never doubled.
counts() {
  python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(db.execute("select count(*), (select count(*) from bj) from word").fetchone())
PY
}
python3 - "$work/Up.mdb" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("insert into word(word) values ('a row of the learner')")
db.execute("create table bj (nr text)")
db.execute("insert into bj values ('a note')")
db.commit()
PY
before=$(counts "$work/Up.mdb")
"$tool" upgrade "$work/Up.mdb" "$work/Again.mdb" "$work/Up.mdb"
"$tool" upgrade "$work/Up.mdb" "$work/Up.mdb" "$work/Up.mdb"
[ "$(counts "$work/Up.mdb")" = "$before" ] || fail "upgrade again: $before rows became $(counts "$work/Up.mdb")"
# A missing output folder is named as such, not by the temporary file's name.
if "$tool" upgrade "$work/Word.mdb" "$work/Again.mdb" "$work/nosuch/Up.mdb" 2> "$work/err.txt"; then
  fail "upgrade into no folder"
fi
grep -qx "zuvo-bank: No such file or directory: $work/nosuch" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"

# A bank from before explanations dumps them empty.
cp "$work/Word.mdb" "$work/Old.mdb"
python3 - "$work/Old.mdb" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("alter table word drop column jx")
db.commit()
PY
"$tool" dump "$work/Old.mdb" | awk -F'\t' 'NF != 13 || $13 != "" { bad = 1 } END { exit bad }' || fail "old bank dump"

# A field that does not decode: exit non-zero, naming the question.
python3 - "$work/Word.mdb" "$first" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("update word set Tm = x'E5E59B9B' where Id = ?", (int(sys.argv[2]),))
db.commit()
PY
if "$tool" dump "$work/Word.mdb" > /dev/null 2> "$work/err.txt"; then fail "a broken field dumped without error"; fi
grep -q "question $first, Tm: '\$zz' is not a valid integer value" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"

# Bad calls; a forgotten bank argument must not overwrite a source file.
last=$(eval "echo \${$#}")
cp "$last" "$work/before.yaml"
if "$tool" build "$@" 2>/dev/null; then fail "a source file accepted as the bank"; fi
cmp -s "$last" "$work/before.yaml" || fail "a source file was overwritten"
if "$tool" dump "$work/Word.mdb" nosuch 2>/dev/null; then fail "unknown table accepted"; fi
if "$tool" dump "$work/missing.mdb" 2>/dev/null; then fail "missing bank accepted"; fi

# Help on standard output with success; a wrong call gets the same usage on standard error and exit status 2.
for help in --help -h; do
  "$tool" "$help" > "$work/help.txt" 2> "$work/help-err.txt" || fail "$help exited $?"
  [ -s "$work/help.txt" ] && [ ! -s "$work/help-err.txt" ] || fail "$help: no usage on standard output alone"
done
for call in "" "nosuch" "build" "dump" "synth 5" "upgrade a b" "--help extra" "--version"; do
  status=0
  # Word splitting on purpose: each call is a list of arguments.
  # shellcheck disable=SC2086
  "$tool" $call > "$work/wrong.txt" 2> "$work/wrong-err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "'zuvo-bank $call' exited $status, not 2"
  [ ! -s "$work/wrong.txt" ] || fail "'zuvo-bank $call' wrote to standard output"
  cmp -s "$work/help.txt" "$work/wrong-err.txt" || fail "'zuvo-bank $call' printed another usage"
done
# Help that cannot be written is no success.
if [ -w /dev/full ] && "$tool" --help > /dev/full 2>/dev/null; then fail "--help into a full disk succeeded"; fi

# The usage's forms, before its first empty line, are the manual page's synopsis, in the same order.
sed -n '1,/^$/p' "$work/help.txt" | sed -e 's/^usage://' -e 's/^ *//' -e '/^$/d' > "$work/usage-forms.txt"
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" > "$work/manual.txt" 2>&1 || fail "man cannot render $manual"
sed -n '/^SYNOPSIS$/,/^[A-Z]/p' "$work/manual.txt" | sed -e '1d' -e '$d' -e 's/^ *//' -e '/^$/d' > "$work/synopsis.txt"
[ -s "$work/synopsis.txt" ] || fail "no synopsis in $manual"
diff "$work/synopsis.txt" "$work/usage-forms.txt" || fail "the usage and the manual page's synopsis differ"
# A made-up bank: the count asked for, a third true/false, every text decodable, every picture one the program has
# (the dump decodes every field; the program's own tests show the pictures).
"$tool" synth 300 "$work/Synth.mdb"
"$tool" dump "$work/Synth.mdb" > "$work/synth.tsv"
[ "$(wc -l < "$work/synth.tsv")" -eq 300 ] || fail "synth made $(wc -l < "$work/synth.tsv") questions, not 300"
[ "$(cut -f2 "$work/synth.tsv" | grep -c '^pd$')" -eq 100 ] || fail "synth: not a third true/false"
"$tool" synth 300 "$work/Again.mdb"
"$tool" dump "$work/Again.mdb" | cmp -s - "$work/synth.tsv" || fail "synth: the same count gave another bank"
for count in 0 -5 x 12x 10000001 ""; do
  if "$tool" synth "$count" "$work/Bad.mdb" 2>/dev/null; then fail "synth accepted the count '$count'"; fi
done
[ ! -e "$work/Bad.mdb" ] || fail "a refused synth left a bank"

echo "zuvo-bank: all checks passed"
