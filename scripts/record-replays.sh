#!/usr/bin/env bash
# Records the runs that the replay tests play back (tests/game/replay/recordings). Gameplay that
# changes on purpose changes their traces: run this again and commit the new recordings.
#   scripts/record-replays.sh [path/to/altrix]     (default: build/release/app/altrix)
set -euo pipefail
cd "$(dirname "$0")/.."
altrix=${1:-build/release/app/altrix}
out=tests/game/replay/recordings
scripts=tests/game/replay/scripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed epoch and seed, a fresh data folder each, no analytics server: the same runs every time.
record() {
    local name=$1
    shift
    "$altrix" --headless --epoch-ms 1766000000000 --seed 1 --data-dir "$work/$name" \
        --record "$out/$name.altrec" "$@" >"$work/$name.log" 2>&1
    echo "$out/$name.altrec: $(tail -n 1 "$out/$name.altrec")"
}
record won-sky-level --autoplay 1
# A fresh data folder meets the privacy agreement: the bot and pause-and-continue's script agree
# to it; lost-with-revive starts with the consent stored.
record lost-with-revive --set st_key_privacy_panel=1 --set Hp=0 --set GamePass=80 --input "$scripts/lost-with-revive.json" --seconds 19
record pause-and-continue --input "$scripts/pause-and-continue.json" --seconds 12
# The water course already unlocked (GamePass 11), so the bot reaches it through the main screen
# alone; piece 4 of the course has the form changers.
record water-level-with-form-change --set GamePass=11 --set GamePass_Water=3 --autoplay 1 --course water
