# bash completion for KV45 and KV: the report commands, their options, the
# values of --format and --spacing, file names and the entries of the name
# database. The commands, options and values are read from the program's own
# --help, so they are always those of the program installed.

# The numbers of the entries of a name database (records of 128 bytes, the
# birth date from byte 24) that hold a person; all 34 without the file.
_kv45_entries() {
  local file=$1 data n
  if [[ ! -r $file ]]; then
    printf '%s\n' {1..34}
    return
  fi
  data=$(LC_ALL=C tr '\0\n' '  ' <"$file" 2>/dev/null)
  local LC_ALL=C
  for ((n = 1; n <= 34; n++)); do
    ((${#data} >= n * 128 - 105)) || break
    [[ ${data:(n - 1) * 128 + 23:2} == "  " ]] || echo "$n"
  done
}

_kv45() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]} command= names=NAMES.DAT i word
  # "--format=js" comes as "--format" "=" "js".
  if [[ $cur == "=" ]]; then
    cur=
  elif [[ $prev == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  else
    [[ $cur == =* ]] && cur=${cur#=}
  fi
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $command && $word != -* ]]; then
      command=$word
    elif [[ $word == --names ]]; then
      names=${COMP_WORDS[i + 1]}
      [[ $names == "=" ]] && names=${COMP_WORDS[i + 2]}
    fi
  done
  COMPREPLY=()
  if [[ -z $command ]]; then
    local commands
    commands=$("$program" --help 2>/dev/null | sed -n 's/^ *KV45 \([a-z|-]*\) \[OPTIONS\].*/\1/p')
    COMPREPLY=($(compgen -W "${commands//|/ } --help -h --version" -- "$cur"))
    return
  fi
  local help options
  help=$("$program" "$command" --help 2>/dev/null) || return
  # "  -o, --output FILE   text": the option names, and the value each takes.
  options=$(sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\)\( [^ ]*\)\{0,1\}.*/\1\2\3/p' <<<"$help")
  local line short long value=
  while read -r line; do
    short=
    if [[ $line == -?,\ * ]]; then
      short=${line%%,*}
      line=${line#-?, }
    fi
    long=${line%% *}
    if [[ $prev == "$long" || (-n $short && $prev == "$short") ]]; then
      value=${line#"$long"}
      value=${value# }
      break
    fi
  done <<<"$options"
  case $value in
  "") ;;
  *"|"*)
    COMPREPLY=($(compgen -W "${value//|/ }" -- "$cur"))
    return
    ;;
  FILE)
    COMPREPLY=($(compgen -f -- "$cur"))
    return
    ;;
  N)
    [[ $prev == --entry ]] && COMPREPLY=($(compgen -W "$(_kv45_entries "$names")" -- "$cur"))
    return
    ;;
  *) return ;;
  esac
  local all
  all=$(sed 's/^\(-[a-z]\), \(--[a-z-]*\).*/\1 \2/; s/^\(--[a-z-]*\).*/\1/' <<<"$options")
  COMPREPLY=($(compgen -W "$all -h --help" -- "$cur"))
}

complete -F _kv45 KV45 KV
