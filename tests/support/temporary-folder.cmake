# The tests' temporary folder (TMP) and session folders (SESSION).
# MODE=make: both made empty, the runtime folder private as Qt and GLib want it.
# MODE=check: fails, naming them, when the tests left anything in the temporary folder.
if(MODE STREQUAL "make")
  file(REMOVE_RECURSE ${TMP} ${SESSION})
  file(MAKE_DIRECTORY ${TMP} ${SESSION}/runtime ${SESSION}/config ${SESSION}/cache)
  file(CHMOD ${SESSION}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
else()
  file(GLOB left LIST_DIRECTORIES true RELATIVE ${TMP} ${TMP}/* ${TMP}/.*)
  if(left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "the tests left these behind in ${TMP}:\n  ${names}")
  endif()
endif()
