list(APPEND MIREL_CORE_SOURCES document/RtfCodec.cpp)
