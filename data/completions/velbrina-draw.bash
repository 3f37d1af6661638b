# bash completion for velbrina-draw
_velbrina_draw() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -w | --wildcard | --seed | --fraction | -j | --jobs | -n | --count | -x | --exclude | --newer-than | --older-than | --min-size | --max-size)
            # A value of the user's own: nothing to offer.
            return
            ;;
        --history)
            _filedir
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-s --subfolders -w --wildcard --seed --fraction
            -j --jobs -n --count -0 --print0 -x --exclude --skip-hidden
            --one-file-system --by-folder --newer-than --older-than --min-size --max-size --no-repeat --history --forget -q --quiet -h --help --version' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    _filedir -d
} &&
    complete -F _velbrina_draw velbrina-draw
