# fish completion for velbrina-draw
complete -c velbrina-draw -f -a '(__fish_complete_directories)'
complete -c velbrina-draw -s s -l subfolders -d 'Walk the folders below FOLDER too'
complete -c velbrina-draw -s w -l wildcard -x -d 'Patterns separated by ";"'
complete -c velbrina-draw -l seed -x -d 'Seed the generator with N instead of the clock'
complete -c velbrina-draw -l fraction -x -d 'Draw with the fraction F (0 <= F < 1)'
complete -c velbrina-draw -s j -l jobs -x -d 'List folders on N threads (1 to 256)'
complete -c velbrina-draw -s h -l help -d 'Print the options'
complete -c velbrina-draw -l version -d 'Print the version'
