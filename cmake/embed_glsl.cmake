# Turns each .glsl file into a C string constant GLSL_<name> in one header. A line
#   #include "<piece>_inc.glsl"
# stands for the text of that piece from the same folder, so that stages sharing
# declarations and code keep one copy; a piece (a file ending in _inc.glsl) is not a
# stage and gets no constant of its own. Pieces may include pieces.
string(REPLACE "," ";" IN "${IN}")
set(body "// generated from the .glsl files; do not edit\n#pragma once\n")

# txt with its include lines replaced by the pieces they name, read from dir
function(glsl_expand txt dir depth out)
  if(depth GREATER 8)
    message(FATAL_ERROR "embed_glsl: includes nested deeper than 8 in ${dir}")
  endif()
  math(EXPR deeper "${depth} + 1")
  string(REGEX MATCHALL "#include \"[^\"\n]+\"" incs "${txt}")
  foreach(line ${incs})
    string(REGEX REPLACE "#include \"([^\"\n]+)\"" "\\1" piece "${line}")
    if(NOT piece MATCHES "_inc\\.glsl$" OR NOT EXISTS "${dir}/${piece}")
      message(FATAL_ERROR "embed_glsl: no piece ${piece} in ${dir}")
    endif()
    file(READ "${dir}/${piece}" ptxt)
    glsl_expand("${ptxt}" "${dir}" ${deeper} ptxt)
    string(REPLACE "${line}" "${ptxt}" txt "${txt}")
  endforeach()
  set(${out} "${txt}" PARENT_SCOPE)
endfunction()

foreach(f ${IN})
  if(f MATCHES "_inc\\.glsl$")
    continue()
  endif()
  get_filename_component(n ${f} NAME_WE)
  get_filename_component(dir ${f} DIRECTORY)
  file(READ ${f} txt)
  glsl_expand("${txt}" "${dir}" 0 txt)
  string(REPLACE "\\" "\\\\" txt "${txt}")
  string(REPLACE "\"" "\\\"" txt "${txt}")
  string(REPLACE "\n" "\\n\"\n\"" txt "${txt}")
  string(APPEND body "static const char GLSL_${n}[] =\n\"${txt}\";\n")
endforeach()
file(WRITE ${OUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
