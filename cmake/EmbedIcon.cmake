# cmake -DSIZES=16,32,... -DFOLDER=ICONS -DOUTPUT=HEADER -P EmbedIcon.cmake
# Writes the PNG images of an icon, ICONS/SIZE/org.velbrina.Velbrina.png for each
# size, into a header as byte arrays, with one table of them, kIconImages, for
# the program's resources.
set(text "#pragma once\n// Generated at build time from the icon's SVG drawing: do not edit.\n\n")
string(APPEND text "#include \"platform/system/resources/Resources.h\"\n\nnamespace {\n\n")
set(table "")
string(REPLACE "," ";" SIZES "${SIZES}")
foreach(size IN LISTS SIZES)
  file(READ "${FOLDER}/${size}/org.velbrina.Velbrina.png" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND text "constexpr unsigned char kPng${size}[] = {\n${bytes}};\n\n")
  string(APPEND table "    {${size}, kPng${size}},\n")
endforeach()
string(APPEND text "constexpr IconImage kIconImages[] = {\n${table}};\n\n} // namespace\n")
file(WRITE "${OUTPUT}" "${text}")
