# Stages the report templates into the seed folder:
#   cmake -DSOURCE=<report_templates> -DPICTURES=<drawn report pictures> -DSEED=<seed folder> -P stage_templates.cmake
# The pages in shared/ go to both families' language folder, each family's own
# page to its own, the style sheet and the pictures to the report resources.
set(templates "${SEED}/Resources/ReportTemplates")
set(language English_USA)
file(GLOB shared "${SOURCE}/shared/*.html")
foreach(family Legacy_Reports Tarvel_Reports)
  file(COPY ${shared} DESTINATION "${templates}/${family}/${language}")
endforeach()
file(COPY "${SOURCE}/Legacy_Reports/report_assessment_t.html" DESTINATION "${templates}/Legacy_Reports/${language}")
# The converter lays the page out on either page size, so one page serves both.
foreach(size a4 letter)
  configure_file("${SOURCE}/Tarvel_Reports/report_assessment.html"
                 "${templates}/Tarvel_Reports/${language}/report_assessment_${size}_t.html" COPYONLY)
endforeach()
file(COPY "${SOURCE}/report.css" "${PICTURES}/" DESTINATION "${SEED}/Resources/ReportResources")
