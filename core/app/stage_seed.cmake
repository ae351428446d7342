# Copies the seed folder into the build tree, without hidden files; a missing seed
# folder stages nothing.
if(EXISTS "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}" PATTERN ".*" EXCLUDE)
endif()
