#compdef zorvik-cli
# Tab completion of zorvik-cli for zsh: its commands and options, the ports
# that `zorvik-cli ports` lists with what each is, the window's line speeds
# and file names.

# The program as it was typed (set in _zorvik_cli before the words shift), so
# that a build's own copy answers.
_zorvik_cli_ports() {
  local -a ports
  local line name what
  # "name<Tab>what it is" becomes "name:what it is", a colon in the name escaped.
  for line in ${(f)"$(_call_program ports ${~_zorvik_cli_program} ports 2>/dev/null)"}; do
    name=${line%%$'\t'*}
    what=${line#*$'\t'}
    [[ $what == $line ]] && what=
    ports+=("${name//:/\\:}${what:+:$what}")
  done
  ports+=('auto:the first port where a phone answers')
  _describe -t ports 'serial port' ports
}

_zorvik_cli() {
  local curcontext=$curcontext state line
  local _zorvik_cli_program=$words[1]
  local -a commands
  commands=(
    'capture:capture the phone'\''s screen into a PNG or BMP file'
    'convert:turn stored raw screen files into PNG or BMP files'
    'ports:list the serial ports, or those where a phone answers'
    'help:show the help of a command'
  )
  _arguments -C \
    '(- :)'{-h,--help}'[show the help]' \
    '(- :)'{-V,--version}'[show the version]' \
    '1: :->command' \
    '*:: :->argument' && return

  case $state in
    command)
      _describe -t commands 'zorvik-cli command' commands
      ;;
    argument)
      curcontext=${curcontext%:*:*}:zorvik-cli-$words[1]:
      case $words[1] in
        capture)
          _arguments \
            '--port=[the serial port]:port:_zorvik_cli_ports' \
            '--baud=[the line speed in bits per second]:speed:(9600 19200 38400 57600 115200 230400 250000 460800 921600 1250000)' \
            '(--no-pims)--pims[switch the phone to PIMS&FM mode]' \
            '(--pims)--no-pims[leave PIMS&FM mode alone]' \
            '--dir=[the phone directory of the screen copy]:directory on the phone: ' \
            '(-o --output)'{-o+,--output=}'[the picture file or folder]:picture:_files -g "*.(png|bmp)(-.)"' \
            '--raw=[also keep the raw file]:raw file:_files' \
            '--format=[the picture format]:format:(png bmp)' \
            '--scale=[the picture this many times larger]:scale:(1 2 3 4 5 6 7 8)' \
            '--count=[take this many pictures, 0 until Ctrl-C]:count: ' \
            '--interval=[seconds from one capture'\''s start to the next]:seconds: ' \
            '(-q --quiet -v --verbose)'{-q,--quiet}'[say nothing but errors]' \
            '(-q --quiet -v --verbose)'{-v,--verbose}'[say every step and every line to and from the phone]' \
            '(- *)'{-h,--help}'[show the help]'
          ;;
        convert)
          _arguments \
            '(-o --output)'{-o+,--output=}'[the picture file or folder]:output:_files' \
            '--format=[the picture format]:format:(png bmp)' \
            '--scale=[each picture this many times larger]:scale:(1 2 3 4 5 6 7 8)' \
            '(-q --quiet -v --verbose)'{-q,--quiet}'[say nothing but errors]' \
            '(-q --quiet -v --verbose)'{-v,--verbose}'[say more]' \
            '(- *)'{-h,--help}'[show the help]' \
            '*:raw file:_files'
          ;;
        ports)
          _arguments \
            '--probe[only the ports where a phone answers]' \
            '--baud=[the probe'\''s line speed]:speed:(9600 19200 38400 57600 115200 230400 250000 460800 921600 1250000)' \
            '--only[probe the ports named and not the list]' \
            '(-q --quiet -v --verbose)'{-q,--quiet}'[say nothing but errors]' \
            '(-q --quiet -v --verbose)'{-v,--verbose}'[say what each port answered]' \

            '(- *)'{-h,--help}'[show the help]' \
            '*:port to probe:_files'
          ;;
        help)
          _arguments '1:command:(capture convert ports)'
          ;;
      esac
      ;;
  esac
}

_zorvik_cli "$@"
