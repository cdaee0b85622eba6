// The document type as the desktop knows it: the MIME type declared by the installed shared-mime-info
// file (resources/vantiro.xml, a subclass of JSON), the file name suffix, and the filter the open and save
// dialogs show. The scene source is the text every saved document names as its writer.
#pragma once

#include <string_view>

namespace vantiro {

namespace DocumentType {

inline constexpr std::string_view mimeType = "application/vnd.vantiro.drawing+json";
inline constexpr std::string_view suffix = "excalidraw";
inline constexpr std::string_view dialogFilter = "Excalidraw drawings (*.excalidraw *.json)";
inline constexpr std::string_view untitledName = "Untitled";
inline constexpr std::string_view sceneSource = "com.vantiro.mac";

} // namespace DocumentType

} // namespace vantiro
