# The program folder's documents folder, laid out by the build into a scratch folder (TMP):
# a document the user saved under a shipped name stays as the user saved it, a missing one
# is laid out again.
set(folder ${TMP}/documents-folder-kept)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder}/kept)
file(WRITE ${folder}/kept/Tabs.csv "the user's own labels")
foreach(destination kept made)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DDESTINATION=${folder}/${destination}
                  -P ${SCRIPT} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "laying out ${folder}/${destination} failed")
  endif()
endforeach()
file(READ ${folder}/kept/Tabs.csv kept)
file(READ ${folder}/made/Tabs.csv made)
file(READ ${SOURCE}/Tabs.csv shipped)
file(REMOVE_RECURSE ${folder})
if(NOT kept STREQUAL "the user's own labels")
  message(FATAL_ERROR "a build replaced the user's Tabs.csv")
endif()
if(NOT made STREQUAL shipped)
  message(FATAL_ERROR "a build did not lay out a missing Tabs.csv")
endif()
