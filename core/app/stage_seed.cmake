# Copies the seed folder into the build tree; a missing seed folder stages nothing.
if(EXISTS "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}")
endif()
