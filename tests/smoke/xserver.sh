# Shared by the smoke tests (sourced): a scratch working folder holding the shipped levels and an
# empty Players/, an Xvfb screen with the openbox window manager, the window finder, and polling
# with a generous deadline, so that a slow or busy machine only makes the tests wait longer. The
# caller sets `app` to the program's process id once it has started it.
work=$(mktemp -d)
app="" xvfb="" wm=""
trap 'kill $app $wm $xvfb 2>/dev/null || true; [ -n "${SMOKE_SHOTS:-}" ] && mkdir -p "$SMOKE_SHOTS" && cp "$work"/*.png "$SMOKE_SHOTS"/ 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Levels" "$work/Players"
# The programs see this X server only, never the session's own display: no Wayland compositor
# (SDL 3 prefers one to X), and a runtime folder of their own, empty, as a real session has one.
unset WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$root"/Levels/*.lvl "$work/Levels/" 2>/dev/null || true

# Seconds any one condition may take to come true.
deadline=${SMOKE_DEADLINE:-30}

# wait_for <command...>: runs the command every 0.1 s until it succeeds; fails after the deadline.
wait_for() {
  local end=$((SECONDS + deadline))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# reading <picture> <format> [options...]: ImageMagick's answer to -format about the picture as
# the options leave it, with its alpha channel left out and the last line only: ImageMagick 7
# counts alpha among the channels (and -draw gives the picture one again), and 7.1 may write a
# stray line before an fx's answer.
reading() {
  local file=$1 format=$2
  shift 2
  convert "$file" -alpha off "$@" -alpha off -format "$format" info: 2>/dev/null | tail -n 1
}
# The colour of a pixel of a picture as "r,g,b" (0-255).
pixel_of() { reading "$1" "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]"; }

# start_x <display> [WxH]: an X server with a screen of WxH (default 1024x768) and a window
# manager. The display number is a first choice only: when another server holds it, Xvfb picks a
# free one itself (-displayfd), so two tests on one machine never share a screen.
start_x() {
  local size=${2:-1024x768} number="" choice
  for choice in ":$1" ""; do
    : >"$work/display"
    # shellcheck disable=SC2086 # an empty choice must vanish
    Xvfb $choice -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    # Xvfb writes the number once it takes connections, and ends when the number is taken.
    wait_for x_settled || true
    number=$(head -n1 "$work/display")
    [ -n "$number" ] && break
    kill "$xvfb" 2>/dev/null || true
  done
  [ -n "$number" ] || { echo "smoke: no X server" >&2; exit 1; }
  export DISPLAY=":$number"
  # The window manager draws its titles through fontconfig, which on a machine's first run
  # builds its cache first: meanwhile the window manager answers nothing, and a window that asks
  # for full screen then is left in a window. The cache is built here, before it starts.
  if command -v fc-cache >/dev/null; then fc-cache >/dev/null 2>&1 || true; fi
  openbox >/dev/null 2>&1 &
  wm=$!
  # Its start, like a program's, is given twice the deadline: beside other tests in a fresh root
  # it has once taken longer than the deadline itself.
  deadline=$((deadline * 2)) wait_for wm_running || { echo "smoke: no window manager" >&2; exit 1; }
}
x_settled() { [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

window_of() { xdotool search --name "^$1\$" 2>/dev/null | tail -n1 || true; }
# (xwininfo without an id would wait for a click to choose a window)
geometry_of() { [ -n "$1" ] || return 0; xwininfo -id "$1" 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

# The id of the window with this exact title once it is shown (at the size WxH when given).
# SDL makes the window anew when the display starts, so the same window must be found twice,
# a moment apart. A program's start-up (its sounds are converted then) is given twice the
# deadline: on a loaded machine it is the slowest step of all.
find_window() {
  local title=$1 size=${2:-} seen="" deadline=$((deadline * 2))
  settled_window() {
    local id
    id=$(window_of "$title")
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || { seen=""; return 1; }
    [ -z "$size" ] || [ "$(geometry_of "$id")" = "$size" ] || { seen=""; return 1; }
    [ "$id" = "$seen" ] && return 0
    seen=$id
    sleep 0.3
    return 1
  }
  wait_for settled_window || return 1
  echo "$seen"
}

# Closes the window through the window manager, as a player's click on its close button would.
# The request names the window (Alt+F4 would close whichever window has the focus, which on a
# busy machine the window manager may not have given yet); the window is given the focus too, for
# the keys that follow.
close_window() {
  timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || true
  wmctrl -i -c "$1"
}

# Waits for the program to end and sets `status` to its exit status, or 255 while it still runs.
# (Not in a subshell: only this shell can wait for its own child.)
ended() {
  app_gone() { ! kill -0 "$app" 2>/dev/null; }
  status=255
  wait_for app_gone || return 0
  status=0
  wait "$app" || status=$?
}
