# The object module ziruzUvod.dbx: every module folder compiled once into an object library,
# then linked as a shared object without the lib prefix. Tests link the same objects directly.
set(MODULE_FOLDERS module pipe settings sizes display editing layers reactor)
set(MODULE_SOURCES)
foreach(folder ${MODULE_FOLDERS})
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND MODULE_SOURCES ${folder_sources})
endforeach()

if(MODULE_SOURCES)
  add_library(pipe_module_objects OBJECT ${MODULE_SOURCES})
  set_target_properties(pipe_module_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(pipe_module_objects PUBLIC cadhost)

  add_library(ziruzUvod SHARED $<TARGET_OBJECTS:pipe_module_objects>)
  set_target_properties(ziruzUvod PROPERTIES PREFIX "" SUFFIX ".dbx" OUTPUT_NAME ziruzUvod
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_libraries(ziruzUvod PUBLIC cadhost)
endif()
