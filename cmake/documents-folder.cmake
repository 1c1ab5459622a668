# Lays the documents that ship with the program into its documents folder, each only where the
# folder has no file of that name: the folder is the user's, and "Tabs.csv" is the name Save
# proposes there, so a later build must never replace what the user saved under it.
# cmake -DSOURCE=<folder> -DDESTINATION=<folder> -P documents-folder.cmake
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB shipped RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS shipped)
  if(NOT EXISTS ${DESTINATION}/${name})
    file(COPY ${SOURCE}/${name} DESTINATION ${DESTINATION})
  endif()
endforeach()
