# Tab completion of zorvik-cli for bash: its commands and options, the ports
# that `zorvik-cli ports` lists for --port (their names, without what each is)
# and "auto", the line speeds of the window for --baud, and file names where
# a command takes a file.

_zorvik_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local option="" prefix="" command="" i

  # "--port=/dev/tt" arrives as three words where "=" breaks words, as one otherwise.
  if [[ $cur == = ]]; then
    option=$prev cur=""
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
  elif [[ $prev == -* ]]; then
    option=$prev
  fi

  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      capture | convert | ports | help)
        command=${COMP_WORDS[i]}
        break
        ;;
    esac
  done

  local IFS=$'\n'
  case $command:$option in
    capture:--port)
      # The program as it was typed, so that a build's own copy answers.
      local program=${COMP_WORDS[0]}
      [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
      COMPREPLY=($(compgen -P "$prefix" -W "auto"$'\n'"$("$program" ports 2>/dev/null | cut -f1)" -- "$cur"))
      return
      ;;
    capture:--baud | ports:--baud)
      COMPREPLY=($(compgen -P "$prefix" -W $'9600\n19200\n38400\n57600\n115200\n230400\n250000\n460800\n921600\n1250000' -- "$cur"))
      return
      ;;
    capture:--dir)
      COMPREPLY=() # a folder on the phone
      return
      ;;
    capture:--scale | convert:--scale)
      COMPREPLY=($(compgen -P "$prefix" -W $'1\n2\n3\n4\n5\n6\n7\n8' -- "$cur"))
      return
      ;;
    capture:--count | capture:--interval)
      COMPREPLY=() # a number
      return
      ;;
    capture:-o | capture:--output | capture:--raw | convert:-o | convert:--output)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -P "$prefix" -f -- "$cur"))
      return
      ;;
    capture:--format | convert:--format)
      COMPREPLY=($(compgen -P "$prefix" -W $'png\nbmp' -- "$cur"))
      return
      ;;
  esac

  case $command in
    "")
      COMPREPLY=($(compgen -W $'capture\nconvert\nports\nhelp\n--help\n--version' -- "$cur"))
      ;;
    help)
      [[ $prev == help ]] && COMPREPLY=($(compgen -W $'capture\nconvert\nports' -- "$cur"))
      ;;
    capture)
      COMPREPLY=($(compgen -W $'--port\n--baud\n--pims\n--no-pims\n--dir\n--output\n--raw\n--format\n--scale\n--count\n--interval\n--quiet\n--verbose\n--help' -- "$cur"))
      ;;
    convert)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W $'--output\n--format\n--scale\n--quiet\n--verbose\n--help' -- "$cur"))
      else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
      fi
      ;;
    ports)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W $'--probe\n--baud\n--only\n--quiet\n--verbose\n--help' -- "$cur"))
      else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur")) # a port to probe, such as /dev/pts/3
      fi
      ;;
  esac
}

complete -F _zorvik_cli zorvik-cli
