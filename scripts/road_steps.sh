# shellcheck shell=bash
# Sourced by scripts/road: the steps its stages are made of, on the X display that DISPLAY names.
# Windows are found by their titles and controls by their places in the window templates
# (resources/templates/NAME.json), so a stage names what a user sees: `click main_window 按钮EX2`.
#
# A step that fails says on standard error what it missed and returns non-zero, which ends the road
# at that stage. Every wait is bounded by STEP_SECONDS and gives up early when the program has ended.
#
# Expects ROOT, BUILD (the build folder), DEMO (the demo folder, whose program/ is started),
# DEMO_GAME_FOLDER and STAND_IN_LOG.

STEP_SECONDS=30
PROGRAM_PID=
PROGRAM_STARTS=0

# --- waiting -------------------------------------------------------------------------------------

running() { [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; }

# Runs COMMAND until it succeeds; false after STEP_SECONDS or once the program has ended.
await() {
  local end=$((SECONDS + STEP_SECONDS))
  until "$@"; do
    running && ((SECONDS < end)) || return 1
    sleep 0.2
  done
}

missed() {
  echo "missed: $*" >&2
  return 1
}

# --- the program ---------------------------------------------------------------------------------

# Starts the program; the requests it makes from now on are the ones `requested` looks at.
launch_program() {
  PROGRAM_STARTS=$((PROGRAM_STARTS + 1))
  PROGRAM_LOG="$DEMO/program.$PROGRAM_STARTS.log"
  LOG_MARK=$(wc -l <"$STAND_IN_LOG")
  WINEPREFIX="$DEMO/wine" "$DEMO/program/wardrobe" >"$PROGRAM_LOG" 2>&1 &
  PROGRAM_PID=$!
}

# Waits for the program to end and checks its exit status.
program_ended() { # STATUS
  local status=0 end=$((SECONDS + STEP_SECONDS))
  while kill -0 "$PROGRAM_PID" 2>/dev/null; do
    ((SECONDS < end)) || missed "the program did not end" || return
    sleep 0.2
  done
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=
  ((status == $1)) || missed "the program ended with status $status, not $1"
}

# Ends the program if it still runs (the road's clean-up).
stop_program() {
  [ -n "$PROGRAM_PID" ] || return 0
  kill "$PROGRAM_PID" 2>/dev/null || true
  local tenths=50
  while kill -0 "$PROGRAM_PID" 2>/dev/null && ((tenths-- > 0)); do sleep 0.1; done
  kill -KILL "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=
}

no_runtime_error() {
  ! grep -q '运行时出错' "$PROGRAM_LOG" || missed "a runtime error: $(grep -A1 '运行时出错' "$PROGRAM_LOG")"
}

# --- windows and message boxes -------------------------------------------------------------------

template() { echo "$ROOT/resources/templates/$1.json"; }
title_of() { jq -r .title "$(template "$1")"; }

# The id of the shown window titled TITLE; false when there is none.
window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

# Waits until a window or message box titled TITLE is shown and prints its id.
shown_titled() { # TITLE
  await window_titled "$1" >/dev/null || missed "no window \"$1\"" || return
  window_titled "$1"
}
shown() { shown_titled "$(title_of "$1")"; } # TEMPLATE

# Waits until no window titled TITLE is shown.
gone_titled() { # TITLE
  local end=$((SECONDS + STEP_SECONDS))
  while window_titled "$1" >/dev/null; do
    ((SECONDS < end)) || missed "\"$1\" is still shown" || return
    sleep 0.2
  done
}
gone() { gone_titled "$(title_of "$1")"; } # TEMPLATE

# True when no window titled TITLE is shown now. A stage checks it once an event has come that could
# only follow such a box, so that the answer does not hang on how fast the machine is.
not_shown_titled() { # TITLE
  ! window_titled "$1" >/dev/null || missed "\"$1\" was shown"
}

# Presses Enter on the message box titled TITLE, which is its default button (是 or 确定).
answer() { # TITLE
  local box
  box=$(shown_titled "$1") || return
  xdotool windowfocus --sync "$box" key Return
}

# --- mouse and keyboard --------------------------------------------------------------------------

# For jq, on a window template: the control named $name as $c, and where it sits in the window as
# $o, [x, y]: its place added to the places of the controls that contain it.
# shellcheck disable=SC2016 # jq's variables
CONTROL_IN_WINDOW='
  def origin($n): (.controls[] | select(.name == $n)) as $c
    | if $c.container then origin($c.container) as $o | [$o[0] + $c.place[0], $o[1] + $c.place[1]]
      else $c.place[0:2] end;
  (.controls[] | select(.name == $name)) as $c | origin($name) as $o'

# The centre of CONTROL in the window of TEMPLATE, as "x y". SHIFT moves it right by that many
# pixels, for a control inside a panel that has moved from its template place.
control_centre() { # TEMPLATE CONTROL [SHIFT]
  jq -er --arg name "$2" --argjson shift "${3:-0}" "$CONTROL_IN_WINDOW"'
    | "\($o[0] + $shift + ($c.place[2] / 2 | floor)) \($o[1] + ($c.place[3] / 2 | floor))"' "$(template "$1")"
}

# The centre of the tab of page PAGE (1-based) of the tab control TABS, as "x y".
tab_centre() { # TEMPLATE TABS PAGE
  jq -er --arg name "$2" --argjson page "$3" "$CONTROL_IN_WINDOW"'
    | $c.look.tab_origin as $at | $c.look.tab_size as $size
    | (if $c.look.tab_side == "left" then [0, ($page - 1) * $size[1]] else [($page - 1) * $size[0], 0] end)
      as $step
    | "\($o[0] + $at[0] + $step[0] + ($size[0] / 2 | floor)) \($o[1] + $at[1] + $step[1] + ($size[1] / 2 | floor))"
  ' "$(template "$1")"
}

click_at() { # WINDOW_ID X Y
  xdotool windowfocus --sync "$1" mousemove --window "$1" "$2" "$3" click 1
}

click() { # TEMPLATE CONTROL [SHIFT]
  local window at
  window=$(shown "$1") || return
  at=$(control_centre "$1" "$2" "${3:-0}") || missed "no control $2 in $1.json" || return
  # shellcheck disable=SC2086 # "x y"
  click_at "$window" $at
}

# The centre of item ITEM (1-based) of the icon list LIST, as "x y": the items stand in rows of the
# template's cell size and spacing, as many to a row as the list's width holds. SHIFT moves it right
# by that many pixels, for a list inside a panel that has moved from its template place.
item_centre() { # TEMPLATE LIST ITEM [SHIFT]
  jq -er --arg name "$2" --argjson item "$3" --argjson shift "${4:-0}" "$CONTROL_IN_WINDOW"'
    | $c.look.cell as $cell | ($c.look.spacing // 0) as $gap
    | ([1, (($c.place[2] + $gap) / ($cell[0] + $gap) | floor)] | max) as $columns
    | ($item - 1) as $index
    | "\($o[0] + $shift + ($index % $columns) * ($cell[0] + $gap) + ($cell[0] / 2 | floor)) \($o[1] + ($index / $columns | floor) * ($cell[1] + $gap) + ($cell[1] / 2 | floor))"
  ' "$(template "$1")"
}

click_item() { # TEMPLATE LIST ITEM [SHIFT]
  local window at
  window=$(shown "$1") || return
  at=$(item_centre "$1" "$2" "$3" "${4:-0}") || missed "no icon list $2 in $1.json" || return
  # shellcheck disable=SC2086
  click_at "$window" $at
}

click_tab() { # TEMPLATE TABS PAGE
  local window at
  window=$(shown "$1") || return
  at=$(tab_centre "$1" "$2" "$3") || missed "no tab control $2 in $1.json" || return
  # shellcheck disable=SC2086
  click_at "$window" $at
}

# Enters TEXT into whatever has the keyboard focus. Pasted: keys typed for Chinese characters get
# lost on a busy machine, since each one remaps the keyboard first.
type_text() {
  printf '%s' "$1" | xclip -selection clipboard -in >/dev/null 2>&1
  xdotool key ctrl+v
}
press() { xdotool key --delay 100 "$@"; } # KEY...

# --- what the program left behind ----------------------------------------------------------------

# Saves what the screen shows as DEMO/NAME.png: the window of TEMPLATE, or the whole screen.
picture() { # NAME [TEMPLATE]
  local window=
  if [ -n "${2:-}" ]; then
    window=$(shown "$2") || return
  fi
  "$BUILD/tools/screen_grab/screen_grab" "$DEMO/$1.png" ${window:+"$window"} || missed "no picture $1"
}

since_launch() { tail -n +"$((LOG_MARK + 1))" "$STAND_IN_LOG"; }

has_request() { since_launch | grep -q -- "^request $1"; }
has_line() { since_launch | grep -qxF -- "$1"; }

# Waits until the stand-in services have received a request matching PATTERN since the program's
# last start: "METHOD HOST:PORT TARGET", a grep regular expression.
requested() { # PATTERN
  await has_request "$1" || missed "no request $1"
}

# How many requests matching PATTERN the stand-in services have received since the program's last
# start.
request_count() { # PATTERN
  since_launch | grep -c -- "^request $1" || true
}

more_requests_than() { (($(request_count "$1") > $2)); }

# Waits until more than COUNT requests matching PATTERN have come.
requested_again() { # PATTERN COUNT
  await more_requests_than "$1" "$2" || missed "no further request $1"
}

# Takes the step STEP (a command and its arguments) and waits for the further request matching
# PATTERN that it leads to.
requested_after() { # PATTERN STEP...
  local count
  count=$(request_count "$1")
  "${@:2}"
  requested_again "$1" "$count"
}

# The path on the cloud disk's share server from which the shared file NAME downloads.
share_file_path() { # NAME
  sed -n "s|^file $1 ||p" "$STAND_IN_LOG" | head -n 1 | grep . || missed "no share of $1"
}

# Waits until the stand-in services have logged LINE exactly (the message board's lines).
logged() { # LINE
  await has_line "$1" || missed "no line \"$1\" in $STAND_IN_LOG"
}

# The game's menu texture folder holds the textures of the demo's interface pack PACK (the archive's
# name without ".zip", as in DEMO/packs) byte for byte, and the archive itself is gone.
has_unpacked() { # PACK
  local folder="$DEMO_GAME_FOLDER/Game/DATA/Menu/Textures" texture
  [ ! -e "$folder/$1.zip" ] || return 1
  for texture in "$DEMO/packs/$1"/*; do
    cmp -s "$texture" "$folder/${texture##*/}" || return 1
  done
}

# Waits until the interface pack PACK is unpacked into the game's texture folder.
unpacked() { # PACK
  await has_unpacked "$1" || missed "the textures of $1.zip in the game's texture folder"
}

# The game's own packs, as the program lists them first in the pack list Game\ClientZips.txt.
BASE_PACKS=(
  Aatrox.zip Azir.zip CharacterAnimations.zip CharacterAnimations1.zip CharacterAnimations2.zip
  CharacterAnimations3.zip CharacterAnimations4.zip Characters.zip CharacterSkins.zip
  CharacterSkins1.zip CharacterTextures.zip CharacterTextures1.zip CharacterTextures2.zip
  CharacterTextures3.zip CharacterTextures4.zip CharacterTextures5.zip CharacterTextures6.zip
  CharacterTextures7.zip CharacterTextures8.zip CharacterTextures9.zip Datas.zip Datas1.zip
  Datas2.zip Datas3.zip Jinx.zip Loading.zip Lucian.zip Particles.zip ParticleTextrues.zip
  ParticleTextrues1.zip ParticleTextrues2.zip ParticleTextrues3.zip ParticleTextrues4.zip Yasuo.zip
)

# The pack list's bytes: the base packs joined by CR LF, then, when PACK is given, CR LF and PACK in
# GBK; no line break at the end.
pack_list_bytes() { # [PACK]
  printf '%s\r\n' "${BASE_PACKS[@]:0:${#BASE_PACKS[@]}-1}"
  printf '%s' "${BASE_PACKS[-1]}"
  if [ -n "${1:-}" ]; then
    printf '\r\n'
    printf '%s' "$1" | iconv -f UTF-8 -t GBK
  fi
}

has_pack_list() { cmp -s <(pack_list_bytes "$@") "$DEMO_GAME_FOLDER/Game/ClientZips.txt"; }

# Waits until the game's pack list is, byte for byte, the base packs and PACK, or the base packs
# alone.
pack_listed() { # [PACK]
  await has_pack_list "$@" || missed "Game/ClientZips.txt listing the base packs${1:+ and $1}"
}

file_holds() { # FILE PATTERN
  grep -q -- "$2" "$1" 2>/dev/null || missed "$1 holds no line $2"
}
