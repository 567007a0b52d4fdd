# The page stays one file of at most LIMIT bytes, whatever a change adds to it (a language, a
# feature): it is uploaded to learning platforms and loaded on tablets over a school's network.
#   cmake -DPAGE=u235.html -DLIMIT=450000 -P page_size.cmake
file(SIZE "${PAGE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${PAGE} has ${size} bytes, more than the ${LIMIT} it may have")
endif()
message(STATUS "${PAGE}: ${size} bytes of at most ${LIMIT}")
