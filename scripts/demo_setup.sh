# Sourced by scripts/demo and scripts/road, which set ROOT to the project's folder: lays out a demo
# folder and runs the stand-in services for it.
#
#   prepare_demo BUILD_DIR DEMO_DIR   DEMO_DIR/program  the executable and settings.ini (written by
#                                                       start_stand_in), no x.ini and no sj.edb
#                                     DEMO_DIR/wine     a Wine prefix whose registry names the game
#                                                       folder on drive D: (DEMO_DIR/wine/drive_d),
#                                                       beside drive C: (DEMO_DIR/wine/drive_c);
#                                                       the game folder holds the heroes' pictures
#                                     DEMO_DIR/shares   what the cloud disk shares: the seven
#                                                       interface packs, a skin pack for every
#                                                       skin link of the sample database, and
#                                                       sj.edb once the services have started
#                                     DEMO_DIR/packs    the packs' textures, unpacked: PACK/NAME
#                                                       (PACK: the archive's name without ".zip")
#                                     sets DEMO_GAME_FOLDER, the game folder's path on this machine
#   start_stand_in BUILD_DIR DEMO_DIR [OPTION...]
#                                     starts the services in the background (log: DEMO_DIR/stand_in.log),
#                                     which publish a fresh sj.edb, and writes settings.ini; sets
#                                     STAND_IN_PID. The options go to the stand-in server (--slow NAME)
#   stop_stand_in                     stops them
#   wait_for_line FILE PATTERN SECONDS PID
#                                     waits until FILE holds a line matching PATTERN (a grep regular
#                                     expression); gives up early when process PID has ended

# The folder that the program's own game-directory box shows as its example.
DEMO_GAME_DIRECTORY='D:\网络游戏\英雄联盟'

# A text as a quoted string of a Wine registry file: backslash and quote escaped, every character
# beyond ASCII as \x and its UTF-16 code unit.
registry_string() {
  local hex quoted='' i unit byte
  hex=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -d ' \n')
  for ((i = 0; i < ${#hex}; i += 4)); do
    unit=$((16#${hex:i:4}))
    byte=$(printf "\\x${hex:i+2:2}")
    if ((unit == 0x5c || unit == 0x22)); then
      quoted+="\\$byte"
    elif ((unit < 0x80)); then
      quoted+=$byte
    else
      quoted+="\\x${hex:i:4}"
    fi
  done
  printf '"%s"' "$quoted"
}

prepare_demo() {
  local build=$1 demo=$2
  rm -rf "$demo"
  mkdir -p "$demo/program" "$demo/shares" "$demo/wine/drive_c" "$demo/wine/drive_d" "$demo/wine/dosdevices"
  cp "$build/src/wardrobe" "$demo/program/"

  ln -s ../drive_c "$demo/wine/dosdevices/c:"
  ln -s ../drive_d "$demo/wine/dosdevices/d:"
  DEMO_GAME_FOLDER="$demo/wine/drive_d/$(printf '%s' "${DEMO_GAME_DIRECTORY#D:\\}" | tr '\\' /)"
  mkdir -p "$DEMO_GAME_FOLDER/TCLS" "$DEMO_GAME_FOLDER/Game/DATA/Menu/Textures" \
    "$DEMO_GAME_FOLDER/Air/assets/images/champions"
  : >"$DEMO_GAME_FOLDER/TCLS/Client.exe"
  # The heroes' icons and skin pictures, drawn for the sample database; one hero has no icon.
  "$build/tools/draw_artwork/draw_artwork" --heroes "$ROOT/tools/edb_builder/sample_heroes.json" \
    "$DEMO_GAME_FOLDER" --without-icon Wuming
  # The game's installer leaves its folder in the 32-bit view of HKEY_LOCAL_MACHINE.
  {
    printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n'
    printf '[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n'
    printf '"InstallPath"=%s\n' "$(registry_string "$DEMO_GAME_DIRECTORY")"
  } >"$demo/wine/system.reg"

  "$build/tools/stand_in_server/demo_packs" "$ROOT/tools/stand_in_server/demo_content.json" \
    "$ROOT/tools/edb_builder/sample_heroes.json" "$demo/shares" "$demo/packs"

  # The database's password: six digits, new for every run, handed to the stand-in services on
  # standard input, not on a command line.
  DEMO_PASSWORD=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  DEMO_PASSWORD=$(printf '%06d' $((DEMO_PASSWORD % 1000000)))
}

start_stand_in() {
  local build=$1 demo=$2
  shift 2
  STAND_IN_LOG="$demo/stand_in.log"
  # The database's share links name the cloud disk with its port, so the services make it once
  # they listen; the links of sample_heroes.json written "share:NAME" name the packs of the folder,
  # the interface packs' and the skins'.
  printf '%s\n' "$DEMO_PASSWORD" |
    "$build/tools/stand_in_server/stand_in_server" --content "$ROOT/tools/stand_in_server/demo_content.json" \
      --shares "$demo/shares" --database "$ROOT/tools/edb_builder/sample_heroes.json" "$@" \
      >"$STAND_IN_LOG" 2>"$demo/stand_in.err" &
  STAND_IN_PID=$!
  if ! wait_for_line "$STAND_IN_LOG" '^ready$' 20 "$STAND_IN_PID"; then
    echo "the stand-in server did not start:" >&2
    cat "$demo/stand_in.err" >&2
    stop_stand_in
    return 1
  fi
  {
    echo '[settings]'
    sed -n '/^ready$/q; /^[A-Za-z][A-Za-z0-9]*=/p' "$STAND_IN_LOG"
    echo "DatabasePassword=$DEMO_PASSWORD"
  } >"$demo/program/settings.ini"
}

stop_stand_in() {
  if [ -n "${STAND_IN_PID:-}" ]; then
    kill "$STAND_IN_PID" 2>/dev/null || true
    wait "$STAND_IN_PID" 2>/dev/null || true
    STAND_IN_PID=
  fi
}

wait_for_line() {
  local file=$1 pattern=$2 end=$((SECONDS + $3)) pid=$4
  while true; do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    # A process that has ended will write nothing more; one last look at what it left.
    if ! kill -0 "$pid" 2>/dev/null; then
      grep -q -- "$pattern" "$file" 2>/dev/null
      return
    fi
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}
