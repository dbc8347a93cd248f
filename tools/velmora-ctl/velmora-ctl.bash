# bash completion for velmora-ctl: verbs, options, and device and effect names asked of the
# running program.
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
    COMPREPLY=($(compgen -W "list show lighting sync light-control game updates --json --help" -- "$cur"))
    return
  fi
  case $prev in
    --effect)
      COMPREPLY=($(compgen -W "$(velmora-ctl complete effects "${COMP_WORDS[i+1]}" 2>/dev/null)" -- "$cur"))
      return ;;
    --direction) COMPREPLY=($(compgen -W "left right" -- "$cur")); return ;;
    --colour-cycle) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
  esac
  case $verb in
    show|lighting)
      if ((COMP_CWORD == i + 1)); then
        COMPREPLY=($(compgen -W "$(velmora-ctl complete devices 2>/dev/null)" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "--effect --brightness --speed --direction --colour --colour-cycle --json --help" -- "$cur"))
      fi ;;
    sync|light-control) COMPREPLY=($(compgen -W "on off --json --help" -- "$cur")) ;;
    updates) COMPREPLY=($(compgen -W "--json --help" -- "$cur")) ;;
    game) ((COMP_CWORD == i + 1)) && COMPREPLY=($(compgen -W "start end kill death" -- "$cur")) ;;
  esac
}
complete -F _velmora_ctl velmora-ctl
