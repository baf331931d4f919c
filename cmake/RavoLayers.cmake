# The program's layers (framework/ and the folders of app/) are included from the layers above
# them by their folder's name: #include "operations/IOperationDialogs.h". Each folder has an
# include root in the build tree holding one link, named after the folder, and a target of the
# folder hands that root on to the targets that link it. A layer therefore sees the folders of
# the layers it links and no others: an include that reaches up names a file that is not there.
# Within a directory, files include their neighbours by name.
function(ravo_layer target)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^(app/[^/]+|framework)" folder "${relative}")
  if(NOT folder)
    message(FATAL_ERROR "ravo_layer(${target}): ${relative} is not a layer's folder")
  endif()
  get_filename_component(name ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(REMOVE ${root}/${name})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
