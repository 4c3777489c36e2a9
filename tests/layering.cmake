# Fails when a source file includes a header its layer must not use.
set(failures "")
foreach(layer loader geometry lng model view report site editing document export)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "<QPageLayout>")
        # Qt GUI's page layout, not a widget layout.
      elseif(line MATCHES "QtWidgets|QtPrintSupport|QtWebEngine|<QApplication>|<Q[A-Za-z]*(Widget|Dialog|MainWindow|Menu|MenuBar|Box|Edit|Button|Label|Layout|ScrollArea)>")
        list(APPEND failures "${f}: ${line}")
      elseif(layer STREQUAL "geometry" AND line MATCHES "<Q|\"Q")
        list(APPEND failures "${f}: ${line}")
      elseif(line MATCHES "\"(ui|reportview|gisexport|sheetdevices|app)/")
        # Nothing below the user interface includes it.
        list(APPEND failures "${f}: ${line}")
      elseif(layer STREQUAL "document" AND line MATCHES "\"editing/")
        # The document carries out what the edit tools decide; it knows no tool.
        list(APPEND failures "${f}: ${line}")
      elseif(layer STREQUAL "site" AND line MATCHES "\"(view|editing|document|export)/|<QtGui|<Q(Image|Painter|Pixmap|Color|Font|Transform)>")
        # The site sits on QtCore, geometry, model and report; no picture.
        list(APPEND failures "${f}: ${line}")
      elseif(layer MATCHES "^(geometry|lng|model|view|report)$" AND line MATCHES "\"site/")
        # The layers below the site know nothing of it.
        list(APPEND failures "${f}: ${line}")
      elseif(NOT layer MATCHES "^(document|export)$" AND line MATCHES "\"document/")
        # The document sits on the layers below; none of them uses it.
        list(APPEND failures "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# The report view module: only its own files include its internal headers
# (the rest of the program reaches it through reportview/ReportView.h), and
# its loader, which is linked into the program, uses no web engine or widget.
set(module_headers "ReportWindow|ReportWindowHost|ReportWebPage|ReportPrinting|ReportPdf|WindowPlacement")
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
foreach(f ${files})
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT f MATCHES "/src/reportview/" AND line MATCHES "reportview/(${module_headers})\\.h")
      list(APPEND failures "${f}: ${line}")
    endif()
    if(f MATCHES "/src/reportview/(ReportView|WebEngineStart|ReportChannel|ReportProcess)\\.(h|cpp)$"
       AND line MATCHES "QtWidgets|QtWebEngine|QtPdf|<QWebEngine|<QPdf|<Q[A-Za-z]*(Widget|Dialog|MainWindow)>")
      list(APPEND failures "${f}: ${line}")
    endif()
    # Qt PDF is loaded with the report view or the PDF plan module only, never
    # with the program's start (Qt GUI's own QPdfWriter is no part of it).
    if(NOT f MATCHES "/src/(reportview|siteplanpdf)/" AND line MATCHES "QtPdf|<QPdf" AND NOT line MATCHES "<QPdfWriter>")
      list(APPEND failures "${f}: ${line}")
    endif()
  endforeach()
endforeach()

# The modules of the CAD and GIS export (GDAL) and of the plan devices (Qt
# SVG, Qt Print Support): their headers are theirs alone; the program
# reaches them through export/GisExport.h and export/SheetDevices.h, and
# nothing outside them includes GDAL, QSvgGenerator or the printer. And the
# module loader's rules.
foreach(f ${files})
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT f MATCHES "/src/gisexport/" AND line MATCHES "gisexport/|<(gdal|ogr|cpl)[a-z_]*\\.h>")
      list(APPEND failures "${f}: ${line}")
    endif()
    if(NOT f MATCHES "/src/(sheetdevices|reportview)/" AND line MATCHES "sheetdevices/|<QSvgGenerator>|<QPrinter>|<QPrintDialog>")
      list(APPEND failures "${f}: ${line}")
    endif()
    # One loader finds and loads the program's modules (src/loader), on
    # QtCore alone and below every layer that loads a module: no other file
    # loads a library itself, and the loader includes no other layer.
    if(NOT f MATCHES "/src/loader/" AND line MATCHES "<(QLibrary|QPluginLoader|dlfcn\\.h)>")
      list(APPEND failures "${f}: ${line}")
    endif()
    if(f MATCHES "/src/loader/" AND (line MATCHES "\"[a-z]+/" AND NOT line MATCHES "\"loader/"
                                     OR line MATCHES "<Qt(Gui|Network|Widgets)"))
      list(APPEND failures "${f}: ${line}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Layering violations:\n${text}")
endif()
message(STATUS "layering ok")
