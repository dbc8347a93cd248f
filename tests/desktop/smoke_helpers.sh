# shellcheck shell=bash
# Shell helpers shared by the desktop smoke tests, sourced by them. The sourcing script defines
# fail MESSAGE, which reports and ends the test.

# wait_for SECONDS COMMAND...: retries the command every 0.1 s until it succeeds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -le 0 ] && return 1
    sleep 0.1
  done
}

# A whole line is there: Xvfb and dbus-daemon end what they write with a line break, and a
# partly written number would name another display.
file_filled() { [ -s "$1" ] && [ "$(wc -l <"$1")" -ge 1 ]; }

# start_xvfb SCREEN DISPLAY_FILE LOG: starts a private Xvfb server with a screen of SCREEN
# (WIDTHxHEIGHTxDEPTH), sets xvfb_pid and exports DISPLAY. Xvfb chooses a free display and
# writes its number once it accepts clients.
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 "$1" -nolisten tcp 5>"$2" 2>"$3" &
  # shellcheck disable=SC2034  # the sourcing script stops it
  xvfb_pid=$!
  wait_for 20 file_filled "$2" || fail "Xvfb did not start"
  DISPLAY=:$(head -n1 "$2")
  export DISPLAY
}
