# Makes one Windows package, a zip of one folder, when anything in it is newer than the zip:
#   cmake -DBIN=<arch's bin folder> -DPROGRAMS=<a,b,...> -DTEXTS=<a,b,...> -DSTRIP=<strip tool>
#         -DSTAGE=<work folder> -DNAME=<folder and zip name> -DZIP=<zip path> -P make_package.cmake
# PROGRAMS come from BIN and are stripped of their symbols (the build keeps them for debugging);
# TEXTS are copied as they are. Every file is required: a package without one is no package.
string(REPLACE "," ";" programs "${PROGRAMS}")
string(REPLACE "," ";" texts "${TEXTS}")
set(sources)
foreach(program ${programs})
  list(APPEND sources ${BIN}/${program})
endforeach()
list(APPEND sources ${texts})
foreach(source ${sources})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${NAME}: ${source} is missing; the package needs it")
  endif()
endforeach()

# Up to date when the zip holds this same list of files and neither they nor this script changed
# since.
set(contents_file ${STAGE}/${NAME}.contents)
set(up_to_date FALSE)
if(EXISTS ${ZIP} AND EXISTS ${contents_file})
  file(READ ${contents_file} old_contents)
  if(old_contents STREQUAL "${sources}")
    set(up_to_date TRUE)
    foreach(source ${sources} ${CMAKE_CURRENT_LIST_FILE})
      if(${source} IS_NEWER_THAN ${ZIP})
        set(up_to_date FALSE)
      endif()
    endforeach()
  endif()
endif()
if(up_to_date)
  return()
endif()

set(folder ${STAGE}/${NAME})
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
foreach(program ${programs})
  execute_process(COMMAND ${STRIP} --strip-unneeded -o ${folder}/${program} ${BIN}/${program}
                  RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "${NAME}: cannot strip ${BIN}/${program}")
  endif()
endforeach()
file(COPY ${texts} DESTINATION ${folder})

# Written beside and renamed, so that a failed run never leaves a zip that looks whole.
file(REMOVE ${ZIP}.part)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.part --format=zip ${NAME}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "${NAME}: cannot make ${ZIP}")
endif()
file(RENAME ${ZIP}.part ${ZIP})
file(WRITE ${contents_file} "${sources}")
message(STATUS "Windows package: ${ZIP}")
