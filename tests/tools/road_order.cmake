# Read by CTest after the road tests are discovered: the slowest roads start
# first, so the OpenGL phase ends about when the longest of them does rather
# than some minutes after it. A name no longer there changes nothing.
set(slowest_roads
  RoadGl.LogsInWalksChatsAndLogsOut
  ReplayRoadGl.AKillIsUploadedThenTheDeathReplayShowsBothCamerasAndSavesAVideo
  FishingRoadGl.CastAtThePondClickTheFloatOnTheBiteAndLandTheFish
  LivingGroundRoadGl.ByThePondTheWaterMovesTheGrassStaysAndTheLavaAndTheCanalShowTheirColours
  GmRoadGl.TheTesterPromptOpensTheMenuWhoseCharacterTabGivesGoldAndSetsTheLevel
  Map3dRoadGl.TheThreeDCopyIsReadInTheBackgroundAndDrawnIn3D
  Map3dRoadGl.TheGrassBendsBehindTheWalkerAndStraightensAgain
  EntryRoadGl.TheEntrysWindowsStandOneAtATimeAndEachClosedBringsTheNext)
set(cost 2000)
foreach(name IN LISTS slowest_roads)
  set_tests_properties(${name} PROPERTIES COST ${cost})
  math(EXPR cost "${cost} - 100")
endforeach()
