#!/usr/bin/env bash
# Desktop smoke test of the program itself: velmora-q7-pro --simulate on a private Xvfb server
# with a private session bus and private XDG folders, once on a 1280x1024 screen (96 DPI, a
# 1000x640 window) and once on a 1920x1080 screen (144 DPI, 1500x960). Each run clicks the
# keyboard, the mouse, the mouse pad and the headset entries of the device selector and
# photographs each page
# (the keyboard's after its profile panel added a profile, renamed one and switched to another,
# and with its macro editor, where a macro is recorded by typing, edited, given to a key and
# written to the keyboard; the mouse's with its battery beside the selector, then its DPI page,
# where it makes another stage the active one, and its pointer page), picks the
# keyboard's colour in the colour picker opened from its lighting panel, sends a
# game event over the bus, starts a second instance (which must hand over to the first and end)
# opens the settings window with the gear button (its update check asks a local update server
# that offers the keyboard newer firmware) and photographs it, and ends the program with SIGTERM,
# which must end it cleanly without a sanitizer report. The second run shows German. On the
# headset's page the sound tab's microphone level track is clicked, and the level the headset
# then reports over the bus (velmora-ctl mic) must be where the click put it.
#   program_smoke_test.sh PROGRAM OUTPUT_DIR [UPDATE_SERVER [CTL]]
# Works on a bare machine as root: no desktop session, no window manager, no system bus.
set -u
# shellcheck source=smoke_helpers.sh
source "$(dirname "$0")/smoke_helpers.sh" || exit 1

program=$1
out=$2
update_server=${3:-}
ctl=${4:-}
shots=/tmp/velmora-shots
mkdir -p "$out" "$shots"

# Sockets (the session bus, what the program and its libraries put in the runtime folder) live
# in a short private folder: a socket path may not be longer than 108 bytes, and the output
# folder lies as deep as the checkout.
sockets=$(mktemp -d /tmp/velmora-smoke.XXXXXX) || exit 1

export NO_AT_BRIDGE=1 GDK_BACKEND=x11 VELMORA_DEBUG=1
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GDK_GL
# No logind: the program runs without power events and never reaches the machine's system bus.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$sockets/no-system-bus
# Leak checking without suppressions: GTK, GLib, fontconfig and D-Bus keep what they allocate
# for themselves reachable, so every leak reported is the program's own.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1

# The accent colour of the skin, present on every page (selected entry, buttons).
accent='#2DD4BF'
# A drawn window has far more colours than this; a blank or black one has a handful.
min_colours=200

xvfb_pid=
bus_pid=
app_pid=
stop() {
  [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
}
server_pid=
cleanup() {
  stop "$app_pid"
  stop "$server_pid"
  stop "$bus_pid"
  stop "$xvfb_pid"
  app_pid='' bus_pid='' xvfb_pid=''
}
trap 'cleanup; rm -rf "$sockets"' EXIT

fail() {
  echo "FAIL ($tag): $*"
  if sanitizer_report "$out/$tag.err"; then
    echo "--- sanitizer report of the program ---"
    grep -E -m1 -A30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/$tag.err"
  else
    echo "--- program stderr (last lines) ---"
    tail -n 40 "$out/$tag.err" 2>/dev/null
  fi
  exit 1
}

# wait_app SECONDS COMMAND...: wait_for while the program runs; its end fails the test at once
# with what it printed (a crash shows its sanitizer report).
wait_app() {
  local tries=$(($1 * 10))
  shift
  while ! "$@" 2>/dev/null; do
    running "$app_pid" || fail "the program ended unexpectedly"
    tries=$((tries - 1))
    [ "$tries" -le 0 ] && return 1
    sleep 0.1
  done
}
find_window() {
  window=$(xdotool search --onlyvisible --name "VELMORA Q7 PRO" | head -n1)
  [ -n "$window" ]
}
running() { kill -0 "$1" 2>/dev/null; }
not_running() { ! kill -0 "$1" 2>/dev/null; }
has_size() { xdotool getwindowgeometry "$window" | grep -q "Geometry: $1x$2\$"; }
mapped() { xdotool search --onlyvisible --name "VELMORA Q7 PRO" | grep -qx "$window"; }
# The device tab's page changes the program has logged so far.
page_switches() { grep -c '^tabselect device_switch' "$out/$tag.err"; }
page_switched() { [ "$(page_switches)" -gt "$1" ]; }
# The accent colour in the power indicator's place beside the selector.
battery_shown() {
  import -window "$window" "$out/$tag.power.png" || return 1
  local accent_pixels
  accent_pixels=$(convert "$out/$tag.power.png" -alpha off \
    -crop "$((194 * dpi / 96))x$((28 * dpi / 96))+$((786 * dpi / 96))+$((86 * dpi / 96))" +repage \
    -fill black +opaque "$accent" -fill white -opaque "$accent" -format '%[fx:round(mean*w*h)]' info:)
  [ "${accent_pixels:-0}" -gt 20 ]
}
sanitizer_report() { grep -Eq 'AddressSanitizer|LeakSanitizer|runtime error:' "$1"; }

# check_picture FILE: a window image, not blank, with the accent colour in it.
check_picture() {
  local colours accent_pixels
  colours=$(identify -format '%k' "$1") || fail "$1 cannot be read"
  [ "$colours" -gt "$min_colours" ] || fail "$1 looks blank: $colours colours"
  accent_pixels=$(convert "$1" -alpha off -fill black +opaque "$accent" -fill white -opaque \
    "$accent" -format '%[fx:round(mean*w*h)]' info:) || fail "$1 cannot be measured"
  [ "$accent_pixels" -gt 0 ] || fail "$1 has no accent colour $accent"
}

# click_at X Y: a click at a point of the window given in 96-DPI layout units.
click_at() {
  xdotool mousemove --window "$window" $(($1 * dpi / 96)) $(($2 * dpi / 96)) click 1
}

# The colour picker's window, once it is on the screen.
find_picker() {
  picker=$(xdotool search --onlyvisible --name PalletDialog 2>/dev/null | head -n1)
  [ -n "$picker" ]
}
picker_closed() { ! xdotool search --onlyvisible --name PalletDialog >/dev/null 2>&1; }
# The settings window's, likewise.
find_settings() {
  settings=$(xdotool search --onlyvisible --name SetWnd 2>/dev/null | head -n1)
  [ -n "$settings" ]
}
settings_closed() { ! xdotool search --onlyvisible --name SetWnd >/dev/null 2>&1; }

# pixel_of FILE X Y: the colour at a point of a screenshot given in 96-DPI layout units, as
# six hexadecimal digits.
pixel_of() {
  convert "$1" -alpha off -crop "1x1+$(($2 * dpi / 96))+$(($3 * dpi / 96))" +repage \
    -format '%[hex:u.p{0,0}]' info: | cut -c1-6
}

# photograph NAME: moves the pointer off the controls, lets the repaint reach the screen and
# saves the window.
photograph() {
  xdotool mousemove --window "$window" 5 $((600 * dpi / 96))
  sleep 1
  running "$app_pid" || fail "the program ended unexpectedly"
  timeout 30 import -window "$window" "$out/$1.png" || fail "no screenshot $1"
  check_picture "$out/$1.png"
  cp "$out/$1.png" "$shots/$1.png"
}

# start_update_server HOME: the local update server offering the keyboard's firmware V0103 and
# nothing newer for the program; without the server program the check finds no server.
start_update_server() {
  export VELMORA_UPDATE_URL=http://127.0.0.1:9/api/
  [ -n "$update_server" ] || return 0
  mkdir -p "$1/replies" "$1/files"
  head -c 256K /dev/urandom >"$1/files/MS.bin"
  echo '{"name": "MS", "version": "0103", "version_name": "1.03", "path": "${SERVER}/files/MS.bin"}' \
    >"$1/replies/KIVRA_1_RX52M04B_MS_1.json"
  "$update_server" --replies "$1/replies" --files "$1/files" --log "$out/$tag.update.log" \
    >"$out/$tag.update.out" &
  server_pid=$!
  wait_for 10 grep -q listening "$out/$tag.update.out" || fail "the update server did not start"
  export VELMORA_UPDATE_URL="http://$(sed -n 's/^listening on //p' "$out/$tag.update.out")/api/"
}

# run_at WIDTH HEIGHT DPI WINDOW_WIDTH WINDOW_HEIGHT
run_at() {
  local width=$1 height=$2 win_width=$4 win_height=$5
  dpi=$3
  tag=dpi$dpi
  local home=$out/$tag-home runtime=$sockets/$tag
  rm -rf "$home" "$runtime" "$out/$tag".*
  mkdir -p "$home/config" "$home/data" "$home/cache" "$runtime"
  chmod 700 "$runtime"
  export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$runtime TMPDIR=$home/tmp
  mkdir -p "$TMPDIR"
  # The second run shows the program in German (Language_ID 1031).
  if [ "$dpi" = 144 ]; then
    mkdir -p "$home/config/VELMORA Q7 PRO"
    echo '{"SOFTWARE\\VELMORA Q7 PRO": {"LANGUAGE": 1031}}' >"$home/config/VELMORA Q7 PRO/registry.json"
  fi
  start_update_server "$home"
  # Two macros for the keyboard's macro editor.
  mkdir -p "$home/data/VELMORA Q7 PRO/keyboard"
  echo '{"MacroInfo": [{"MacroName": "Fire burst", "Guid": "2026_01_01_00_00_00_001"},
    {"MacroName": "Build wall", "Guid": "2026_01_01_00_00_00_002"}]}' \
    >"$home/data/VELMORA Q7 PRO/keyboard/macro.config"

  start_xvfb "${width}x${height}x24" "$out/$tag.display" "$out/$tag.xvfb.log"

  dbus-daemon --session --nofork --nopidfile --print-address=5 \
    --address="unix:dir=$runtime" 5>"$out/$tag.bus" 2>"$out/$tag.bus.log" &
  bus_pid=$!
  wait_for 20 file_filled "$out/$tag.bus" || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$out/$tag.bus")
  export DBUS_SESSION_BUS_ADDRESS

  "$program" --simulate --demo-traffic "$out/$tag.traffic" >"$out/$tag.out" 2>"$out/$tag.err" &
  app_pid=$!
  wait_app 60 find_window || fail "no program window on the display"
  # Docks and taskbars match the window to the launcher by its class.
  xprop -id "$window" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "io.github.velmora.Q7Pro", "io.github.velmora.Q7Pro"' \
    || fail "the window's class is not the desktop id: $(xprop -id "$window" WM_CLASS)"
  # The window is laid out for the screen shortly after it shows.
  wait_app 20 has_size "$win_width" "$win_height" ||
    fail "the window is not ${win_width}x${win_height}: $(xdotool getwindowgeometry "$window")"

  # The selector row lies under the 52-pixel caption; its entries (120 wide with 8 between) are
  # centred in the space between the previous and next buttons: the keyboard's entry first
  # (centre x 193), then the mouse's on its receiver (321), the mouse pad's (449) and the
  # headset's (577). A click on an entry's icon selects it.
  sleep 1
  click_at 193 88
  photograph "keyboard_$tag"
  # The program draws with cairo alone: no GL library or driver (nor Mesa's LLVM) is loaded.
  local gl
  gl=$(grep -E -o '/[^ ]*(libGL[^/ ]*|libEGL[^/ ]*|_dri\.so|libLLVM[^/ ]*)$' "/proc/$app_pid/maps" | sort -u)
  [ -z "$gl" ] || fail "GL is loaded: $gl"

  # The lighting panel's colour display (centre 646,443) opens the colour picker over the
  # window; its fourth preset (yellow, centre 150,388) and OK (720,534) make that the keyboard's
  # colour, which the display then shows.
  click_at 646 443
  wait_app 10 find_picker || fail "the colour display opened no colour picker"
  sleep 1
  xdotool mousemove --window "$picker" $((150 * dpi / 96)) $((388 * dpi / 96)) click 1
  sleep 0.5
  timeout 30 import -window "$picker" "$out/colour_picker_$tag.png" || fail "no screenshot of the picker"
  check_picture "$out/colour_picker_$tag.png"
  cp "$out/colour_picker_$tag.png" "$shots/colour_picker_$tag.png"
  xdotool mousemove --window "$picker" $((720 * dpi / 96)) $((534 * dpi / 96)) click 1
  wait_app 10 picker_closed || fail "OK did not close the colour picker"
  photograph "colour_picked_$tag"
  local shown
  shown=$(pixel_of "$out/colour_picked_$tag.png" 646 443)
  [ "$shown" = FFCC00 ] || fail "the colour display shows $shown after the picker, not FFCC00"
  # The third feature tab (centre 307,177) shows the keyboard's macro editor with the macros
  # of its data folder.
  click_at 307 177
  photograph "keyboard_macros_$tag"
  # The profile panel's second feature tab (centre 189,177) shows the keyboard's key page: its
  # picture with the legends of the keyboard layout and the key assignment panel. Caps Lock is
  # given Esc over the bus (as velmora-ctl assign does); the key list then marks it remapped and
  # the picture marks the key.
  click_at 189 177
  photograph "keyboard_keys_$tag"
  local kbd=/io/github/velmora/Q7Pro/devices/keyboard_1
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
    --method io.github.velmora.Q7Pro.Keys.Assign CapsLock key Esc >"$out/$tag.assign" 2>&1 ||
    fail "assigning Esc to Caps Lock failed: $(cat "$out/$tag.assign")"
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
    --method org.freedesktop.DBus.Properties.Get io.github.velmora.Q7Pro.Keys Keys \
    >"$out/$tag.keys" 2>&1 || fail "the keys could not be read: $(cat "$out/$tag.keys")"
  grep -q 'Esc\\t\*' "$out/$tag.keys" || fail "Caps Lock does not show Esc: $(cat "$out/$tag.keys")"
  photograph "keyboard_keys_assigned_$tag"
  # A key assigned by pressing it: a click on Tab's cap (170,296) picks the key, a click in the
  # key field (531,482) starts the input capture, and F5 typed on the desktop becomes Tab's
  # function. The capture may take a moment to hold the keyboard, so F5 is typed until it shows.
  click_at 170 296
  click_at 531 482
  pressed_key_shown() {
    xdotool key F5
    sleep 0.5
    timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
      --method org.freedesktop.DBus.Properties.Get io.github.velmora.Q7Pro.Keys Keys \
      >"$out/$tag.pressed" 2>&1 && grep -q '\\tTab\\tF5\\t\*' "$out/$tag.pressed"
  }
  wait_for 20 pressed_key_shown || fail "F5 pressed in the key field did not become Tab's function"
  photograph "keyboard_key_pressed_$tag"
  # A macro recorded by typing: the macro tab (307,177), a new macro after the two of the data
  # folder (its add button, 83,535; it is macro 2),
  # then between the start and the stop button (both at 853,331) "a" held for 300 ms and "b"
  # typed on the desktop. Its first delay (the edit at 646,264) becomes 123 and is saved
  # (674,602); the macro is given to Caps Lock and written to the keyboard, which then holds
  # it: its image (AA 55 ...) went to the simulated keyboard with the edited delay (7B 00), the
  # "a" press (8A 04).
  click_at 307 177
  click_at 83 535
  click_at 853 331
  sleep 2  # the recording takes a moment to hold the keyboard
  xdotool keydown a sleep 0.3 keyup a key b
  sleep 0.5
  click_at 853 331
  photograph "keyboard_macro_recorded_$tag"
  local macros=io.github.velmora.Q7Pro.Macros
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
    --method $macros.Show macro_1 >"$out/$tag.macro" 2>&1 || fail "no macro_1: $(cat "$out/$tag.macro")"
  grep -q "^('down\\\\t4\\\\t10\\\\t[0-9]*\\\\nup\\\\t4\\\\t10\\\\t[0-9]*\\\\ndown\\\\t5\\\\t10\\\\t[0-9]*\\\\nup\\\\t5\\\\t10\\\\t0\\\\n',)" \
    "$out/$tag.macro" || fail "the typed keys are not the macro's rows: $(cat "$out/$tag.macro")"
  click_at 646 264
  xdotool key ctrl+a type 123
  click_at 674 602
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
    --method $macros.Show macro_1 >"$out/$tag.macro" 2>&1 || fail "no macro_1: $(cat "$out/$tag.macro")"
  grep -q "^('down\\\\t4\\\\t10\\\\t123\\\\n" "$out/$tag.macro" ||
    fail "the edited delay was not saved: $(cat "$out/$tag.macro")"
  photograph "keyboard_macro_edited_$tag"
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
    --method io.github.velmora.Q7Pro.Keys.Assign CapsLock macro 2 >"$out/$tag.assign" 2>&1 ||
    fail "assigning the macro to Caps Lock failed: $(cat "$out/$tag.assign")"
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
    --method $macros.Upload >"$out/$tag.upload" 2>&1 || fail "the upload failed: $(cat "$out/$tag.upload")"
  macro_held() {
    grep -E '^keyboard .* aa 55 [0-9a-f]{2} 00 01 00 00 00 00 00 00 00 00 00 00 00 12 00 04 00 00 00 7b 00 8a 04 ' \
      "$out/$tag.traffic"
  }
  wait_for 10 macro_held >/dev/null || fail "the keyboard was not sent the macro image"
  click_at 72 177
  # The profile panel right of the tabs: the tools button (967,175) unfolds the profile tools
  # over the tabs; the add button (274,175) adds "profile2"; the name edit (110,175) and its
  # save button (226,175) rename the keyboard's profile "Travel"; the drop-down (845,175) then
  # switches the keyboard to profile2 (its second item, 845,238), 400 ms after the choice.
  local profile_list="$HOME/data/VELMORA Q7 PRO/keyboard/ProfileList.ini"
  click_at 967 175
  click_at 274 175
  click_at 110 175
  xdotool key ctrl+a
  xdotool type Travel
  click_at 226 175
  photograph "keyboard_profile_tools_$tag"
  grep -q '"profilename" : "Travel"' "$profile_list" ||
    fail "the name edit did not rename the profile: $(cat "$profile_list")"
  click_at 845 175
  sleep 0.5
  click_at 845 238
  active_profile_is() {
    timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path "$kbd" \
      --method org.freedesktop.DBus.Properties.Get io.github.velmora.Q7Pro.Device ActiveProfile \
      2>&1 | grep -q "'$1'"
  }
  wait_app 10 active_profile_is profile2 ||
    fail "the drop-down did not switch the keyboard to profile2: $(cat "$profile_list")"
  grep -q '"profileselect" : 1' "$profile_list" ||
    fail "the list does not select profile2: $(cat "$profile_list")"
  click_at 967 175
  photograph "keyboard_profile_switched_$tag"
  local pages
  pages=$(page_switches)
  click_at 321 88
  # The page changes with the entry (the pictures alone cannot show it: the lighting moves).
  wait_app 10 page_switched "$pages" || fail "a click on the mouse entry kept the page"
  # The simulated mouse runs on its battery behind its receiver: beside the selector its power
  # indicator shows the level, a bar in the accent colour (x 786 to 980, y 86 to 114).
  wait_app 10 battery_shown || fail "the mouse's power indicator shows no battery"
  photograph "mouse_$tag"
  # The profile panel's feature tabs above the page: the fourth (centre 425,177) turns the
  # mouse's page to its DPI stages, where a click on stage 4's select check (111,339) makes it
  # the active stage: the check takes the accent colour.
  click_at 425 177
  photograph "mouse_dpi_$tag"
  local stage
  stage=$(pixel_of "$out/mouse_dpi_$tag.png" 86 330)
  [ "$stage" != "${accent#\#}" ] || fail "DPI stage 4 is the active one before the click"
  click_at 111 339
  photograph "mouse_dpi_stage_$tag"
  stage=$(pixel_of "$out/mouse_dpi_stage_$tag.png" 86 330)
  [ "$stage" = "${accent#\#}" ] || fail "a click on DPI stage 4 did not make it active: $stage"
  # The fifth tab (543,177) shows the pointer settings.
  click_at 543 177
  photograph "mouse_pointer_$tag"
  pages=$(page_switches)
  click_at 449 88
  wait_app 10 page_switched "$pages" || fail "a click on the mouse pad entry kept the page"
  photograph "mousepad_$tag"
  headset_page

  # The gear button (centre 849,26) opens the settings window; its check lists the keyboard
  # (entry 0, V0102) and the program. Its close button (606,24) ends it.
  click_at 849 26
  wait_app 10 find_settings || fail "the gear button opened no settings window"
  sleep 2
  timeout 30 import -window "$settings" "$out/settings_$tag.png" || fail "no screenshot of the settings window"
  check_picture "$out/settings_$tag.png"
  cp "$out/settings_$tag.png" "$shots/settings_$tag.png"
  if [ -n "$update_server" ]; then
    # "update_fw_and_ap" (501,465) asks, "update_OK_btn" (511,465) starts velmora-updater for the
    # keyboard's row, which downloads the file into UpdateData and reports to the window.
    xdotool mousemove --window "$settings" $((501 * dpi / 96)) $((465 * dpi / 96)) click 1
    sleep 1
    xdotool mousemove --window "$settings" $((511 * dpi / 96)) $((465 * dpi / 96)) click 1
    wait_app 20 cmp -s "$home/files/MS.bin" "$TMPDIR/UpdateData/MS.bin" ||
      fail "the keyboard's firmware was not downloaded into UpdateData"
    sleep 2
    timeout 30 import -window "$settings" "$out/settings_downloaded_$tag.png" ||
      fail "no screenshot of the settings window after the download"
    check_picture "$out/settings_downloaded_$tag.png"
    cp "$out/settings_downloaded_$tag.png" "$shots/settings_downloaded_$tag.png"
  fi
  xdotool mousemove --window "$settings" $((606 * dpi / 96)) $((24 * dpi / 96)) click 1
  wait_app 10 settings_closed || fail "closebtn did not close the settings window"

  # Another program's game event over the bus.
  timeout 30 gdbus call --session --dest io.github.velmora.Q7Pro --object-path /io/github/velmora/Q7Pro/MainWnd \
    --method io.github.velmora.Q7Pro.Window.Post Game_Start 0 4 >"$out/$tag.gdbus" 2>&1 ||
    fail "the Game_Start call failed: $(cat "$out/$tag.gdbus")"

  # A second instance hands over to the first, which comes back on the screen, and ends.
  xdotool windowunmap "$window"
  wait_app 10 not_mapped || fail "the window could not be taken off the screen"
  timeout 60 "$program" --simulate >"$out/$tag.second.out" 2>"$out/$tag.second.err"
  local second=$?
  [ "$second" -eq 0 ] || fail "the second instance exited with $second: $(tail -n 5 "$out/$tag.second.err")"
  sanitizer_report "$out/$tag.second.err" && fail "sanitizer report from the second instance"
  running "$app_pid" || fail "the first instance ended"
  wait_app 10 mapped || fail "the first instance did not come to the front"

  # SIGTERM ends the program as the tray menu's exit does.
  kill -TERM "$app_pid"
  wait_for 60 not_running "$app_pid" || fail "the program did not end on SIGTERM"
  wait "$app_pid"
  local status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the program exited with $status on SIGTERM"
  sanitizer_report "$out/$tag.err" && fail "sanitizer report in the program's output"
  stop "$bus_pid"
  stop "$xvfb_pid"
  stop "$server_pid"
  bus_pid='' xvfb_pid='' server_pid=''
  echo "ok ($tag): $out/keyboard_$tag.png $out/mouse_$tag.png $out/mousepad_$tag.png $out/headset_$tag.png"
}
not_mapped() { ! mapped; }

# The headset's microphone level as velmora-ctl reads it over the bus; empty without an answer.
mic_level() {
  "$ctl" mic headset --json 2>/dev/null | sed -n 's/.*"level": *\([0-9][0-9]*\).*/\1/p'
}
# mic_level_near LEVEL: the reported level lies within 5 of LEVEL.
mic_level_near() {
  local level
  level=$(mic_level)
  [ -n "$level" ] && [ "$level" -ge $(($1 - 5)) ] && [ "$level" -le $(($1 + 5)) ]
}

# The headset's entry (577,88) and its sound tab (190,177). The microphone's level slider spans
# x 162 to 322 at y 389 with a 14-pixel thumb: a click on its track a quarter along (x 205)
# moves the level there, and the headset reports it over the bus.
headset_page() {
  local pages
  pages=$(page_switches)
  click_at 577 88
  wait_app 10 page_switched "$pages" || fail "a click on the headset entry kept the page"
  photograph "headset_$tag"
  click_at 190 177
  photograph "headset_sound_$tag"
  [ -n "$ctl" ] || { echo "no velmora-ctl given: the headset's level is not checked"; return 0; }
  mic_level_near 25 && fail "the headset's microphone level is a quarter before the click"
  click_at 205 389
  wait_app 10 mic_level_near 25 ||
    fail "the microphone slider did not reach the headset: level $(mic_level)"
  photograph "headset_mic_$tag"
}

run_at 1280 1024 96 1000 640
run_at 1920 1080 144 1500 960
echo "PASS: screenshots in $out and $shots"
