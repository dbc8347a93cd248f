# bash completion for velmora-ctl: verbs, options, and device and effect names (the English
# names the device's EffectNames lists) asked of the running program.
_velmora_ctl() {
  local cur prev verb
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  verb=""
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} != -* ]] && { verb=${COMP_WORDS[i]}; break; }
  done
  if [[ -z $verb ]]; then
    COMPREPLY=($(compgen -W "list show status lighting dpi rate keys assign keymap macro shoot mic monitor eq voice profile sync light-control game updates key-capture music --json --help" -- "$cur"))
    return
  fi
  case $prev in
    --effect)
      COMPREPLY=($(compgen -W "$(velmora-ctl complete effects "${COMP_WORDS[i+1]}" 2>/dev/null)" -- "$cur"))
      return ;;
    --direction) COMPREPLY=($(compgen -W "left right" -- "$cur")); return ;;
    --colour-cycle|--enable) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
    --stage) COMPREPLY=($(compgen -W "0 1 2 3 4" -- "$cur")); return ;;
    --mute) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
  esac
  case $verb in
    show|lighting)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "--effect --brightness --speed --direction --colour --colour-cycle --json --help" -- "$cur"))
      fi ;;
    dpi|rate)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      elif [[ $verb == dpi ]]; then
        COMPREPLY=($(compgen -W "--stage --dpi --enable --colour --activate --json --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "0 1 2 3 4 --json --help" -- "$cur"))
      fi ;;
    mic|monitor|eq|voice)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      elif [[ $verb == eq ]]; then
        COMPREPLY=($(compgen -W "--preset --bands --custom --save --delete --json --help" -- "$cur"))
      elif [[ $verb == voice ]]; then
        COMPREPLY=($(compgen -W "on off --preset --json --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "--level --mute --json --help" -- "$cur"))
      fi ;;
    shoot)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "list show upload import export" -- "$cur"))
      elif ((COMP_CWORD == i + 2)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      elif ((COMP_CWORD == i + 3)); then
        COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur"))
      else
        COMPREPLY=($(compgen -f -- "$cur"))
      fi ;;
    profile)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "list switch add copy rename delete reset import export" -- "$cur"))
      elif ((COMP_CWORD == i + 2)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      elif ((COMP_CWORD == i + 3)) && [[ ${COMP_WORDS[i+1]} == import ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
      elif ((COMP_CWORD == i + 3)) && [[ ${COMP_WORDS[i+1]} != add && ${COMP_WORDS[i+1]} != list ]]; then
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$(velmora-ctl complete profiles "${COMP_WORDS[i+2]}" 2>/dev/null)" -- "$cur"))
      elif ((COMP_CWORD == i + 4)) && [[ ${COMP_WORDS[i+1]} == export ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
      fi ;;
    macro)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "list show delete upload record import export" -- "$cur"))
      elif ((COMP_CWORD == i + 2)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      elif [[ $prev == --time ]]; then
        COMPREPLY=($(compgen -W "real fixed none" -- "$cur"))
      elif [[ ${COMP_WORDS[i+1]} == import || ${COMP_WORDS[i+1]} == export ]] && ((COMP_CWORD == i + 3)); then
        COMPREPLY=($(compgen -f -- "$cur"))
      elif [[ ${COMP_WORDS[i+1]} == record ]] && ((COMP_CWORD > i + 3)); then
        COMPREPLY=($(compgen -W "--for --time" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "--json --help" -- "$cur"))
      fi ;;
    keys|assign|keymap)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      elif [[ $verb == keymap ]]; then
        COMPREPLY=($(compgen -W "--write --json --help" -- "$cur"))
      elif [[ $verb == assign ]] && ((COMP_CWORD == i + 3)); then
        COMPREPLY=($(compgen -W "key mouse dpi media system macro fire swing wheel shortcut default" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "--json --help" -- "$cur"))
      fi ;;
    list|status) COMPREPLY=($(compgen -W "--json --help" -- "$cur")) ;;
    sync|light-control) COMPREPLY=($(compgen -W "on off --json --help" -- "$cur")) ;;
    updates) COMPREPLY=($(compgen -W "--json --help" -- "$cur")) ;;
    key-capture) COMPREPLY=($(compgen -W "--timeout --json --help" -- "$cur")) ;;
    game) ((COMP_CWORD == i + 1)) && COMPREPLY=($(compgen -W "start end kill death" -- "$cur")) ;;
    music)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "status on off style" -- "$cur"))
      elif [[ ${COMP_WORDS[i+1]} == style ]] && ((COMP_CWORD == i + 2)); then
        COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur"))
      elif [[ ${COMP_WORDS[i+1]} == style ]] && ((COMP_CWORD == i + 3)); then
        COMPREPLY=($(compgen -W "--levels --json --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "--json --help" -- "$cur"))
      fi ;;
  esac
}
complete -F _velmora_ctl velmora-ctl
