# Windows in the user's own script and code page, under Wine: sourced by
# scripts/wine-test.sh once its own window test has passed, with that
# script's prefix, virtual phone, unpacked programs and helpers.
#   - Under a Russian and an English locale (code pages 1251 and 1252), the
#     command line captures, takes a series and converts (a wildcard among
#     its names) into C:\users\Иван\Снимки and into a folder named in Greek,
#     which neither code page holds; the pictures are the Linux ones and the
#     paths on standard output are UTF-8, byte for byte.
#   - A folder on the phone: Cyrillic goes to the phone in UTF-8 under the
#     Russian locale and is refused under the English one.
#   - The console: a Russian message and a saved path read right in cmd's
#     code page 866 (the text goes to the console as wide characters), and
#     redirected they are UTF-8 byte for byte; started as from Explorer, the
#     program shows its help and waits for a key, from cmd it does not.
#   - The window under both locales: a series into the Cyrillic folder, the
#     save dialog writing there, and the settings file holding that folder
#     whole, 8-bit under 1251 and UTF-16 under 1252.
#   - The programs in a folder that can't be written: the settings go to
#     %APPDATA%\Zorvik\zorvik.ini, and a settings file that can't be written
#     is reported in a box as the window closes.
#   - The window at 150 % and 200 % on a 1366 x 768 screen: wholly on it, the
#     picture in whole-pixel blocks.
#
# The prefix, the phone, the programs and the helpers are wine-test.sh's;
# $unprivileged is split into its words on purpose.
# shellcheck shell=sh disable=SC2154,SC2034

# Wine takes its ANSI and OEM code pages from the Unix locale: the locales
# are made in a folder of the test's own.
say "making the Russian and English locales"
locales=$tmp/locales
mkdir "$locales"
for locale in ru_RU en_US; do
  quietly "$tmp/localedef.log" localedef -i $locale -f UTF-8 "$locales/$locale.UTF-8"
done
# in_locale ru_RU|en_US COMMAND...
in_locale() {
  lang=$1.UTF-8
  shift
  env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE LOCPATH="$locales" LANG="$lang" "$@"
}

users=$WINEPREFIX/drive_c/users
cyrillic=Снимки
greek=Ωμέγα
mkdir -p "$users/Иван/$cyrillic" "$users/Иван/$greek"
cli="$programs/zorvik-cli.exe"
cli_win=$(winepath -w "$cli")
raw_win=$(winepath -w "$tmp/linux.raw")

# expect_lines FILE LINE...: FILE holds exactly these lines, UTF-8 with CR LF.
expect_lines() {
  file=$1
  shift
  printf '%s\r\n' "$@" >"$tmp/expected-lines"
  cmp "$file" "$tmp/expected-lines" || {
    od -c "$file" | head -20 >&2
    fail "$file is not, byte for byte: $*"
  }
}
# begins_line FILE PREFIX: whether a line of FILE begins with PREFIX, byte
# for byte (read from the environment, where no backslash is an escape).
begins_line() {
  PREFIX=$2 awk 'index($0, ENVIRON["PREFIX"]) == 1 { found = 1 } END { exit !found }' "$1"
}
# cli_run NAME LOCALE ARGUMENT...: zorvik-cli.exe, standard output in NAME.out.
cli_run() {
  name=$1 locale=$2
  shift 2
  (cd "$tmp" && in_locale "$locale" timeout 300 wine "$cli" "$@" \
    </dev/null >"$tmp/$name.out" 2>"$tmp/$name.err") || {
    cat "$tmp/$name.err" >&2
    fail "zorvik-cli.exe $* under $locale"
  }
}
same_picture() {  # same_picture UNIX-FILE WHAT
  "$compare" "$1" "$tmp/linux.png" || fail "$2 is not the Linux picture"
}

# ---- The command line, into folders of any name ---------------------------
n=0
for locale in ru_RU en_US; do
  for folder in $cyrillic $greek; do
    n=$((n + 1))
    dir="C:\\users\\Иван\\$folder"
    unix=$users/Иван/$folder
    # Empty, so that every picture checked is this locale's.
    rm -rf "$unix"
    mkdir -p "$unix/converted"
    say "the command line under $locale into $dir"
    start_phone "u$n"
    # shellcheck disable=SC2086
    cli_run "capture-$n" $locale capture --port $com $options --raw "$dir\\cli.raw" \
      -o "$dir\\cli.png"
    stop_phone
    expect_lines "$tmp/capture-$n.out" "$dir\\cli.png"
    same_picture "$unix/cli.png" "the capture into $dir"
    cmp "$unix/cli.raw" "$tmp/linux.raw" || fail "the raw file in $dir is not the phone's"
    cmp "$tmp/dialogue-u$n.log" "$tmp/dialogue-linux.log" || fail "the phone heard other lines"

    start_phone "s$n"
    # shellcheck disable=SC2086
    cli_run "series-$n" $locale capture --port $com $options --count 2 -o "$dir\\series-%d.png"
    stop_phone
    expect_lines "$tmp/series-$n.out" "$dir\\series-1.png" "$dir\\series-2.png"
    same_picture "$unix/series-1.png" "the series into $dir"
    same_picture "$unix/series-2.png" "the series into $dir"

    # The wildcard is the program's to expand: the capture's raw file.
    cli_run "convert-$n" "$locale" convert "$raw_win" "$dir\\*.raw" -o "$dir\\converted\\"
    expect_lines "$tmp/convert-$n.out" "$dir\\converted\\linux.png" "$dir\\converted\\cli.png"
    same_picture "$unix/converted/linux.png" "the conversion into $dir"
    same_picture "$unix/converted/cli.png" "the conversion into $dir"
  done
done

# A folder on the phone is the code page's text: Cyrillic under 1251 goes to
# the phone as UTF-8; under 1252 it is refused before the port is opened.
say "a folder on the phone named in Cyrillic"
start_phone phone-dir --screen-dir /Фото
# shellcheck disable=SC2086
cli_run phone-dir ru_RU capture --port $com $options --dir /Фото -o phone-dir.png
stop_phone
grep -qx 'AT+FSCD="/Фото"' "$tmp/dialogue-phone-dir.log" || {
  cat "$tmp/dialogue-phone-dir.log" >&2
  fail "the phone did not hear its folder in UTF-8"
}
same_picture "$tmp/phone-dir.png" "the capture from /Фото"
status=0
(cd "$tmp" && in_locale en_US timeout 300 wine "$cli" capture --port "$com" --dir /Фото \
  -o refused.png </dev/null >"$tmp/refused.out" 2>"$tmp/refused.err") || status=$?
[ $status -eq 2 ] || fail "--dir /Фото under code page 1252 ended with $status, not 2"
expect_lines "$tmp/refused.err" \
  "zorvik-cli: --dir: /Фото holds a letter that the code page of names on the phone lacks"

# ---- The console ------------------------------------------------------------
# What the Linux program says of the same missing file, in the same words.
missing='C:\users\Иван\нет.raw'
(cd "$tmp" && LANG=ru_RU.UTF-8 "$linux_build/zorvik-cli" convert "$missing" \
  2>"$tmp/missing-linux.err" >/dev/null) && fail "the Linux convert of a missing file passed"
said=$(cat "$tmp/missing-linux.err")
# The system's reason follows in each system's own words.
said="${said%: *}: "
say "the console in code page 866, and the same text redirected"
status=0
(cd "$tmp" && in_locale ru_RU timeout 300 wine "$cli" convert "$missing" \
  </dev/null >"$tmp/missing.out" 2>"$tmp/missing.err") || status=$?
[ $status -eq 1 ] || fail "convert of a missing file ended with $status, not 1"
[ "$(wc -l <"$tmp/missing.err")" -eq 1 ] && begins_line "$tmp/missing.err" "$said" &&
  [ "$(tail -c 2 "$tmp/missing.err" | od -An -c | tr -d ' ')" = '\r\n' ] || {
  od -c "$tmp/missing.err" | head -20 >&2
  fail "$tmp/missing.err is not one line that begins, byte for byte: $said"
}

# console NAME LOCALE COMMAND...: COMMAND on a terminal of its own, where Wine
# gives a Windows console; what it showed, without escapes, in NAME.shown.
console() {
  name=$1 locale=$2
  shift 2
  printf '%s\n' "$*" >"$tmp/$name.sh"
  status=0
  (cd "$tmp" && in_locale "$locale" timeout 300 script -q -e -f -c "sh '$tmp/$name.sh'" \
    "$tmp/$name.typescript" <"${console_input:-/dev/null}" >"$tmp/$name.script" 2>&1) ||
    status=$?
  shown "$name"
}
shown() { sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$tmp/$1.typescript" | tr -d '\r' >"$tmp/$1.shown"; }
# showing NAME LINE: whether the console shows LINE so far.
showing() { shown "$1" && grep -qxF "$2" "$tmp/$1.shown"; }
# shows_line NAME LINE: the console showed LINE.
shows_line() {
  grep -qxF "$2" "$tmp/$1.shown" || {
    cat "$tmp/$1.shown" >&2
    fail "the console did not show: $2"
  }
}
saved="C:\\users\\Иван\\$cyrillic\\console.png"
# cmd's own console, in the code page of a Russian Windows.
console in-cmd ru_RU \
  "exec wine cmd /c \"chcp & $cli_win convert $missing & $cli_win convert $raw_win -o $saved\""
grep -q ': 866$' "$tmp/in-cmd.shown" || {
  cat "$tmp/in-cmd.shown" >&2
  fail "cmd's console is not in code page 866"
}
begins_line "$tmp/in-cmd.shown" "$said" || {
  cat "$tmp/in-cmd.shown" >&2
  fail "the console did not show a line that begins: $said"
}
shows_line in-cmd "$saved"
same_picture "$users/Иван/$cyrillic/console.png" "the conversion on the console"

# From cmd without a command: the usage error, and no waiting.
console cmd-bare ru_RU "exec wine cmd /c '$cli_win'"
[ $status -eq 2 ] || fail "zorvik-cli.exe without a command in cmd ended with $status, not 2"
shows_line cmd-bare "$(LANG=ru_RU.UTF-8 "$linux_build/zorvik-cli" 2>&1 | head -n 1)"

# As from Explorer, alone on its console: the help, then a wait for a key.
say "started as from Explorer"
mkfifo "$tmp/keys"
exec 8<>"$tmp/keys"
console_input=$tmp/keys
(console explorer ru_RU "exec wine $cli" && echo $status >"$tmp/explorer.status") &
explorer=$!
wait_within 60 "the help's prompt did not appear" "" \
  showing explorer "Нажмите любую клавишу, чтобы закрыть окно."
sleep 1 # no key yet: it must still be waiting
[ ! -e "$tmp/explorer.status" ] || fail "zorvik-cli.exe from Explorer did not wait for a key"
printf 'x' >&8
wait "$explorer" || fail "the console run from Explorer"
exec 8>&-
console_input=""
shown explorer
[ "$(cat "$tmp/explorer.status")" = 0 ] || fail "zorvik-cli.exe from Explorer ended with $(cat "$tmp/explorer.status")"
shows_line explorer "$(LANG=ru_RU.UTF-8 "$linux_build/zorvik-cli" --help | sed -n 3p)"

# ---- The window, into the Cyrillic folder ---------------------------------
# open_window_in LOCALE [PROGRAMS [RUNNER]]: zorvik.exe under LOCALE; main,
# left and top are its.
open_window_in() {
  # shellcheck disable=SC2086
  in_background "$tmp/zorvik-$1.out" env -C "$tmp" -u LC_ALL -u LC_MESSAGES -u LC_CTYPE \
    -u LANGUAGE LOCPATH="$locales" LANG="$1.UTF-8" ${3:-} timeout 300 \
    wine "${2:-$programs}/zorvik.exe"
  window_pid=$started
  wait_within 120 "the window \"Zorvik\" did not open" "" window_id Zorvik
  main=$(window_id Zorvik)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  left=$X top=$Y
}
series_folder="C:\\users\\Иван\\$cyrillic"
for locale in ru_RU en_US; do
  say "the window under $locale: a series and a save into $series_folder"
  # As the window leaves the file once the folder was chosen: 8-bit text
  # where the code page holds the folder, UTF-16 where it does not.
  printf '[General]\r\nComPort=%s\r\nBaudRate=115200\r\nPIMS_mode=0\r\n[Series]\r\nFolder=%s\r\n' \
    "$com" "$series_folder" >"$tmp/settings.txt"
  if [ $locale = ru_RU ]; then
    iconv -f UTF-8 -t CP1251 "$tmp/settings.txt" >"$tmp/settings-$locale.ini"
  else
    { printf '\377\376' && iconv -f UTF-8 -t UTF-16LE "$tmp/settings.txt"; } >"$tmp/settings-$locale.ini"
  fi
  cp "$tmp/settings-$locale.ini" "$programs/zorvik.ini"
  rm -f "$users/Иван/$cyrillic"/screenshot-*.png
  start_phone "w-$locale"
  open_window_in $locale
  # shellcheck disable=SC2086
  set -- $picture_place
  picture="$tmp/screen.xwd@$((left + $1)),$((top + $2)),$3x$4"
  click "$capture_button"
  wait_within 120 "the phone did not delete its screen copy" "" \
    grep -q '^AT+FSFE=-1,"screenshot.raw"' "$tmp/dialogue-w-$locale.log"
  expect_shown "the capture" "$tmp/linux.png"
  stop_phone
  wait_within 30 "the series wrote no picture into $series_folder" "" \
    sh -c "ls '$users/Иван/$cyrillic'/screenshot-*.png"
  same_picture "$(ls "$users/Иван/$cyrillic"/screenshot-*.png)" "the series' picture"
  click "$save_button"
  choose_in_dialog save "$users/Иван/$cyrillic/$locale.bmp"
  wait_within 30 "the bitmap was not written" "" test -s "$users/Иван/$cyrillic/$locale.bmp"
  same_picture "$users/Иван/$cyrillic/$locale.bmp" "the saved bitmap"
  close_window
  cmp "$programs/zorvik.ini" "$tmp/settings-$locale.ini" || {
    od -c "$programs/zorvik.ini" | head -20 >&2
    fail "the settings under $locale no longer hold the folder as they did"
  }
done
rm -f "$programs/zorvik.ini"

# ---- A folder that can't be written ---------------------------------------
# As Program Files is to a user. Root writes into any folder: the Wine
# server, which opens the files, runs without that right here.
if [ "$(id -u)" -eq 0 ]; then
  unprivileged="setpriv --bounding-set=-dac_override,-dac_read_search"
else
  unprivileged=""
fi
say "the programs in a folder that can't be written"
locked=$tmp/locked/Zorvik
mkdir -p "$locked"
cp "$programs/zorvik.exe" "$programs/zorvik-cli.exe" "$locked/"
chmod 555 "$locked"
# Only the locked folder: the prefix's own files keep their modes, which the
# Wine server checks before it lets the cleanup end it.
trap 'chmod -R u+w "$tmp/locked" 2>/dev/null; cleanup' EXIT
# shellcheck disable=SC2086
restart_wine $unprivileged
# shellcheck disable=SC2086
appdata=$(in_locale en_US $unprivileged wine cmd /c 'echo %APPDATA%' </dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "Wine knows no APPDATA"
user_ini="$appdata\\Zorvik\\zorvik.ini"
user_ini_unix=$(winepath -u "$user_ini")
# shellcheck disable=SC2086
in_locale en_US $unprivileged wine "$locked/zorvik-cli.exe" --help </dev/null |
  tr -d '\r' >"$tmp/locked-help.out"
grep -qxF "Here that is $user_ini." "$tmp/locked-help.out" || {
  cat "$tmp/locked-help.out" >&2
  fail "the command line does not read the settings from $user_ini"
}
open_window_in en_US "$locked" "$unprivileged"
close_window
printf '[General]\r\nComPort=COM1\r\nBaudRate=115200\r\nPIMS_mode=0\r\n' >"$tmp/expected.ini"
cmp "$user_ini_unix" "$tmp/expected.ini" || fail "the window did not keep its settings in $user_ini"
[ "$(find "$locked" -type f | wc -l)" -eq 2 ] || fail "something was written beside the locked programs"

# A settings file that can't be written: one box as the window closes.
chmod 444 "$user_ini_unix"
open_window_in en_US "$locked" "$unprivileged"
xdotool windowfocus --sync "$main"
xdotool key Escape
box_id() { xdotool search --onlyvisible --name '^Zorvik$' | grep -vx "$main" | head -n 1 | grep .; }
wait_within 60 "no box said that the settings were not saved" "" box_id
kill -0 "$window_pid" || fail "zorvik.exe ended without waiting for its box"
box=$(box_id)
xdotool windowfocus --sync "$box"
xdotool key Return
wait_within 60 "the window did not end after its box" "" gone "$window_pid"
ended "$window_pid" || fail "zorvik.exe ended with status $?"
cmp "$user_ini_unix" "$tmp/expected.ini" || fail "the read-only settings file was changed"
chmod -R u+w "$tmp/locked" "$user_ini_unix"
restart_wine

# ---- The window at a raised DPI on a small screen --------------------------
say "the window at 150 % and 200 % on a 1366 x 768 screen"
use_screen small 1366x768
quietly "$tmp/scale.out" "$linux_build/zorvik-cli" convert "$tmp/linux.raw" --scale 2 \
  -o "$tmp/linux-2x.png"
printf '[General]\r\nComPort=%s\r\nBaudRate=115200\r\nPIMS_mode=0\r\n' "$com" >"$programs/zorvik.ini"
for dpi in 144:1 192:2; do
  factor=${dpi#*:} dpi=${dpi%:*}
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' \
    "$dpi" >"$tmp/dpi.reg"
  quietly "$tmp/dpi.log" timeout 120 wine reg import "$(winepath -w "$tmp/dpi.reg")"
  restart_wine
  start_phone "dpi$dpi"
  open_window_in en_US
  say "at $dpi DPI the window's client area is ${WIDTH}x$HEIGHT at $X,$Y"
  [ "${WIDTH}x$HEIGHT" = "$((302 * factor))x$((252 * factor))" ] ||
    fail "at $dpi DPI the client area is ${WIDTH}x$HEIGHT, not $factor times 302x252"
  if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1366 ] || [ $((Y + HEIGHT)) -gt 768 ]; then
    fail "at $dpi DPI the window is not wholly on the 1366x768 screen"
  fi
  # shellcheck disable=SC2086
  set -- $picture_place $capture_button
  picture="$tmp/small.xwd@$((left + $1 * factor)),$((top + $2 * factor)),$(($3 * factor))x$(($4 * factor))"
  xdotool mousemove "$((left + $5 * factor))" "$((top + $6 * factor))" click 1
  wait_within 120 "the phone did not delete its screen copy" "" \
    grep -q '^AT+FSFE=-1,"screenshot.raw"' "$tmp/dialogue-dpi$dpi.log"
  if [ "$factor" -eq 1 ]; then reference=$tmp/linux.png; else reference=$tmp/linux-2x.png; fi
  expect_shown "the capture at $dpi DPI" "$reference"
  stop_phone
  close_window
done

say "passed: names in Cyrillic and Greek under code pages 1251 and 1252, the console" \
  "in code page 866 and redirected, the help from Explorer, the settings in APPDATA and" \
  "their failure said, the window at 150 % and 200 % on a small screen"
