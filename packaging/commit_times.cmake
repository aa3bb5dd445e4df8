# Run by cpack between staging a package's files and packing them: when SOURCE_DATE_EPOCH is
# set (scripts/release.sh sets it to the commit's time), every staged file and folder takes
# that time, so that the ZIP's entries and the installer's files carry the commit's time and
# not the hour of the build, and a package rebuilt later is the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '$ENV{SOURCE_DATE_EPOCH}'")
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
