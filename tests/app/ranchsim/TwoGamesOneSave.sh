#!/usr/bin/env bash
# Two drivers on one save file. While the first runs, a second one is turned away with exit status 3
# and a line saying the save is in use; with --copy-if-in-use it plays on a copy and writes nothing.
# The first keeps every value it had acknowledged, and what it writes after the second came and
# went lands as well.
#   TwoGamesOneSave.sh <ranchsim> <scratch folder>
set -euo pipefail
ranchsim=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
save=$dir/save.db

fail() {
  echo "two games on one save: $*" >&2
  [[ -n ${COPROC_PID:-} ]] && kill "$COPROC_PID" 2>/dev/null
  exit 1
}
expect() {  # expect <what> <actual> <expected>
  [[ $2 == "$3" ]] || fail "$1: got '$2', expected '$3'"
}

# The first game: each write is acknowledged by the store reply after the frame that commits it.
coproc "$ranchsim" --save "$save" 2>"$dir/first.err"
ask() {
  printf '%s\n' "$@" '{"do":"run","seconds":0.05}' '{"do":"store"}' >&"${COPROC[1]}"
  IFS= read -r -t 30 reply <&"${COPROC[0]}" || fail "the first game does not reply"
}
ask '{"do":"set","key":"Cash","int":100}' '{"do":"set","key":"Note","string":"first"}'
[[ $reply == *'"Cash":100,'* ]] || fail "the first game's store: $reply"

# The second one is turned away, touching nothing.
printf '%s\n' '{"do":"set","key":"Cash","int":5}' '{"do":"run","seconds":0.05}' >"$dir/second.jsonl"
status=0
"$ranchsim" --save "$save" --script "$dir/second.jsonl" >"$dir/second.out" 2>"$dir/second.err" || status=$?
expect "the second game's exit status" "$status" 3
expect "the second game's replies" "$(cat "$dir/second.out")" ""
[[ $(cat "$dir/second.err") == *"in use"* ]] || fail "the second game should say the save is in use: $(cat "$dir/second.err")"

# With --copy-if-in-use it plays on a copy of the first one's progress and exits 0.
printf '%s\n' '{"do":"store"}' '{"do":"set","key":"Cash","int":5}' '{"do":"run","seconds":0.05}' '{"do":"store"}' \
  >"$dir/copy.jsonl"
status=0
"$ranchsim" --save "$save" --copy-if-in-use --script "$dir/copy.jsonl" >"$dir/copy.out" 2>"$dir/copy.err" || status=$?
expect "the copy's exit status" "$status" 0
mapfile -t lines <"$dir/copy.out"
[[ ${lines[0]:-} == *'"Cash":100,'* ]] || fail "the copy starts from the first game's progress: ${lines[0]:-}"
[[ ${lines[1]:-} == *'"Cash":5,'* ]] || fail "the copy plays on: ${lines[1]:-}"

# The first game goes on, and everything it acknowledged is in the file once it has closed.
ask '{"do":"set","key":"Level","int":3}'
exec {COPROC[1]}>&-
status=0
wait "$COPROC_PID" || status=$?
expect "the first game's exit status" "$status" 0
expect "the first game's errors" "$(cat "$dir/first.err")" ""
status=0
reply=$(echo '{"do":"store"}' | "$ranchsim" --save "$save") || status=$?
expect "the third game's exit status" "$status" 0
for value in '"Cash":100,' '"Level":3,' '"Note":"first"'; do
  [[ $reply == *"$value"* ]] || fail "after both games, the save lacks $value: $reply"
done
echo "two games on one save: the second was turned away, its copy wrote nothing, the first kept its values"
