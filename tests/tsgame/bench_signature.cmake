# The bench's signature (the node count of its fixed suite, solved on one thread) against the one
# tsgame/README.md states: a change that alters the search fails here until the README says so.
#   cmake -DTOOL=<tsgame> -DREADME=<tsgame/README.md> -P bench_signature.cmake
execute_process(COMMAND ${TOOL} bench --timed 0 OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tsgame bench failed (${status}):\n${output}")
endif()
if(NOT output MATCHES "\nsignature ([0-9]+)\n")
  message(FATAL_ERROR "tsgame bench printed no signature:\n${output}")
endif()
set(measured ${CMAKE_MATCH_1})
file(READ ${README} readme)
if(NOT readme MATCHES "bench signature: `([0-9]+)`")
  message(FATAL_ERROR "${README} states no bench signature (a line with: bench signature: `N`)")
endif()
set(stated ${CMAKE_MATCH_1})
if(NOT measured STREQUAL stated)
  message(FATAL_ERROR "the bench signature is ${measured}, ${README} states ${stated}: the search "
                      "searches differently now; if that is meant, state the new signature there")
endif()
message(STATUS "bench signature ${measured}, as stated")
