# The libraries of the Windows build, from the prefix that scripts/windows-third-party.sh fills
# (VANTREL_THIRD_PARTY), under the target names the Linux build's packages give them.
if(NOT VANTREL_THIRD_PARTY OR NOT EXISTS ${VANTREL_THIRD_PARTY}/include/unicode/uchar.h)
  message(FATAL_ERROR "VANTREL_THIRD_PARTY must name the prefix that scripts/windows-third-party.sh built")
endif()
set(third_party_include ${VANTREL_THIRD_PARTY}/include)
set(third_party_lib ${VANTREL_THIRD_PARTY}/lib)

function(vantrel_imported_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${third_party_lib}/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${third_party_include})
endfunction()

function(vantrel_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${third_party_include})
endfunction()

# ICU's common library with the empty data stub: case mapping and properties are compiled in.
vantrel_imported_library(ICU::data libsicudt.a)
vantrel_imported_library(ICU::uc libsicuuc.a)
target_compile_definitions(ICU::uc INTERFACE U_STATIC_IMPLEMENTATION)
target_link_libraries(ICU::uc INTERFACE ICU::data)

vantrel_imported_library(Brotli::common libbrotlicommon-static.a)
vantrel_imported_library(Brotli::decoder libbrotlidec-static.a)
vantrel_imported_library(Brotli::encoder libbrotlienc-static.a)
target_link_libraries(Brotli::decoder INTERFACE Brotli::common)
target_link_libraries(Brotli::encoder INTERFACE Brotli::common)

vantrel_header_library(nlohmann_json::nlohmann_json)
vantrel_header_library(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
# Asio on Windows speaks Winsock.
vantrel_header_library(asio::asio)
target_compile_definitions(asio::asio INTERFACE ASIO_STANDALONE _WIN32_WINNT=0x0A00)
target_link_libraries(asio::asio INTERFACE ws2_32 mswsock)

find_package(GTest CONFIG REQUIRED PATHS ${third_party_lib}/cmake NO_DEFAULT_PATH)
