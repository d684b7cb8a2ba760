#!/usr/bin/env bash
# Kill -9 trials on a writing driver: a ranchsim on one save file is killed again and again, and
# after each kill the next one reopens the same file (never a clean close in between). Every
# value a reply acknowledged must be there after the kill, exactly; the values one frame wrote
# together must land together; and the file must open without a word (no damage found, nothing
# moved aside). A trial writes a few frames, each acknowledged by a reply, and is then killed
# either right after the last reply or while it runs on writing frames that were never
# acknowledged.
#   scripts/crash-trials.sh [--build] [--trials N] [--ranchsim FILE] [--seed N] [--dir DIR]
# Defaults: 200 trials, build/release/ranchsim (--build builds it first), seed 1, a fresh folder
# under build/crash-trials/.
# The same seed gives the same trials (the kill moments aside). Exit status 0 when every trial
# kept its values, 1 when one did not (the folder keeps the save and the logs), 2 for bad arguments.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

trials=200
ranchsim=build/release/ranchsim
seed=1
dir=
build=
while (($#)); do
  case $1 in
    --trials) trials=${2:?--trials needs a number}; shift ;;
    --ranchsim) ranchsim=${2:?--ranchsim needs a file}; shift ;;
    --seed) seed=${2:?--seed needs a number}; shift ;;
    --dir) dir=${2:?--dir needs a folder}; shift ;;
    --build) build=1 ;;
    *) echo "crash-trials: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
[[ $trials =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]] || { echo "crash-trials: --trials and --seed take whole numbers" >&2; exit 2; }
if [[ -n $build ]]; then
  configure_native release
  build_native release --target ranchsim
fi
[[ -x $ranchsim ]] || { echo "crash-trials: no driver at $ranchsim (build it first)" >&2; exit 2; }
dir=${dir:-build/crash-trials/seed-$seed}
rm -rf "$dir"
mkdir -p "$dir"
save=$dir/save.db
RANDOM=$seed

acked=0              # the frames the running trial has had acknowledged
last=0               # the last frame number acknowledged (or found on file), across trials
expected=$dir/expected.txt   # "<trial> <frames>" for each trial done, as the file must hold them
found=$dir/found.txt
: >"$expected"
killedWriting=0
landed=0             # frames never acknowledged that were found whole after the kill
ackedFrames=0

fail() {
  echo "crash-trials: trial $trial: $*" >&2
  echo "crash-trials: the save and the logs are in $dir" >&2
  [[ -n ${COPROC_PID:-} ]] && kill -9 "$COPROC_PID" 2>/dev/null
  exit 1
}

# send <line>: one command to the running driver
send() { printf '%s\n' "$1" >&"${COPROC[1]}"; }

# reply: the driver's next reply line, into $reply
reply() {
  IFS= read -r -t 30 reply <&"${COPROC[0]}" || fail "no reply from the driver (see $dir/stderr-$trial.txt)"
}

# value <key>: the whole number under "<key>" in $reply ("" when absent)
value() {
  local pattern="\"$1\":\"?v?([0-9]+)"
  [[ $reply =~ $pattern ]] && echo "${BASH_REMATCH[1]}" || echo ""
}

# One frame writing three keys, acknowledged by the reply that follows it: the frame number, the
# same as text, and this trial's count of frames.
frameLines() {
  local frame=$1 count=$2
  printf '%s\n' "{\"do\":\"set\",\"key\":\"CrashTrial_Last\",\"int\":$frame}" \
    "{\"do\":\"set\",\"key\":\"CrashTrial_Text\",\"string\":\"v$frame\"}" \
    "{\"do\":\"set\",\"key\":\"CrashTrial_T$trial\",\"int\":$count}" \
    '{"do":"run","seconds":0.016666}'
}

started=$(date +%s)
for ((trial = 1; trial <= trials + 1; ++trial)); do
  coproc "$ranchsim" --save "$save" 2>"$dir/stderr-$trial.txt"
  # What the file holds after the last kill: every value acknowledged, and the frames whole.
  send '{"do":"store"}'
  reply
  onFile=$(value CrashTrial_Last)
  text=$(value CrashTrial_Text)
  ((${onFile:-0} >= last)) || fail "the last acknowledged frame $last is lost (the file holds ${onFile:-none})"
  [[ ${onFile:-0} == "${text:-0}" ]] || fail "a frame landed in part: CrashTrial_Last=$onFile, CrashTrial_Text=v$text"
  if ((trial > 1)); then
    # The killed trial's count: what it had acknowledged, or one more when its unacknowledged
    # frame landed whole before the kill.
    previous=$((trial - 1))
    count=$(value "CrashTrial_T$previous")
    ((${count:-0} == acked || ${count:-0} == acked + 1)) ||
      fail "trial $previous had $acked frames acknowledged, the file holds ${count:-none}"
    ((${onFile:-0} - last == count - acked)) || fail "trial $previous's frames landed in part"
    ((count > acked)) && ((++landed))
    echo "$previous $count" >>"$expected"
    last=${onFile:-0}
  fi
  # Every earlier trial's count is exactly as it was.
  grep -o '"CrashTrial_T[0-9]*":[0-9]*' <<<"$reply" | sed 's/^"CrashTrial_T\([0-9]*\)":/\1 /' | sort -n >"$found" || true
  diff -q "$expected" "$found" >/dev/null || fail "the trials' counts differ from what was acknowledged: $(diff "$expected" "$found" | head -5)"
  if [[ -s $dir/stderr-$trial.txt ]]; then
    fail "the save did not open cleanly: $(head -c 400 "$dir/stderr-$trial.txt")"
  fi
  if ((trial > trials)); then
    # The last opening closes cleanly and keeps everything too.
    exec {COPROC[1]}>&-
    wait "$COPROC_PID" || fail "the final run exited with status $?"
    break
  fi

  # A few acknowledged frames, then the kill.
  frames=$((1 + RANDOM % 4))
  acked=0
  for ((k = 1; k <= frames; ++k)); do
    frameLines $((last + 1)) "$k" >&"${COPROC[1]}"
    send '{"do":"keys"}'
    reply
    last=$((last + 1))
    acked=$k
    ((++ackedFrames))
  done
  if ((RANDOM % 2)); then
    # killed while it writes frames nobody has acknowledged
    frameLines $((last + 1)) $((frames + 1)) >&"${COPROC[1]}"
    send '{"do":"run","seconds":2}'
    case $((RANDOM % 3)) in  # at once, within a few milliseconds, or some frames later
      1) sleep "0.00$((RANDOM % 10))" ;;
      2) sleep "0.0$((RANDOM % 10))" ;;
    esac
    ((++killedWriting))
  fi
  kill -9 "$COPROC_PID"
  wait "$COPROC_PID" 2>/dev/null || true
done
echo "crash-trials: $trials trials ($killedWriting killed while writing, $landed of their unacknowledged frames found whole), $ackedFrames acknowledged frames, none lost, every opening clean ($(($(date +%s) - started)) s)"
rm -rf "$dir"
