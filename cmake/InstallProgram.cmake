# velbrina_install_program(TARGET) installs the program in the install's bin
# folder. A stripped install (cmake --install --strip, and CPack's package,
# which strips) also drops the .comment section, which holds nothing but the
# compilers' versions and which strip keeps; Debian's own packages go without it.
function(velbrina_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()
