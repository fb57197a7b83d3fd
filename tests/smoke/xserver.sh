# Shared by the smoke tests (sourced): a scratch working folder holding the shipped levels and an
# empty Players/, an Xvfb screen of 1024 x 768 with the openbox window manager, and the window
# finder. The caller sets `app` to the program's process id once it has started it.
work=$(mktemp -d)
app="" xvfb="" wm=""
trap 'kill $app $wm $xvfb 2>/dev/null || true; [ -n "${SMOKE_SHOTS:-}" ] && mkdir -p "$SMOKE_SHOTS" && cp "$work"/*.png "$SMOKE_SHOTS"/ 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Levels" "$work/Players"
cp "$root"/Levels/*.lvl "$work/Levels/" 2>/dev/null || true

start_x() {
  local display=":$1" size=${2:-1024x768}
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
}

# The id of the window with this exact title. SDL makes the window anew when the display starts,
# so the search waits for it to appear and then for things to settle before looking again.
find_window() {
  local title=$1 id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$title\$" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || return 1
  sleep 1.5
  xdotool search --name "^$title\$" 2>/dev/null | tail -n1
}

# Closes the window through the window manager, as a player's click on its close button would.
close_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key alt+F4
}

# Waits up to 5 s for the program to end and sets `status` to its exit status, or 255 while it
# still runs. (Not in a subshell: only this shell can wait for its own child.)
ended() {
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  status=255
  kill -0 "$app" 2>/dev/null && return
  status=0
  wait "$app" || status=$?
}
