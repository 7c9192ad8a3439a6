# Read by CTest after the road tests are discovered. A name no longer there
# changes nothing.
#
# The slowest roads start first, so the OpenGL phase ends about when the
# longest of them does rather than some minutes after it.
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

# The roads on the 3D map give the client four renderer threads
# (k3dRendererThreads in live_client.h) and take as many of CTest's slots, so
# a small machine runs them alone rather than starving the road beside them.
foreach(name
    Map3dRoadGl.TheThreeDCopyIsReadInTheBackgroundAndDrawnIn3D
    Map3dRoadGl.TheGrassBendsBehindTheWalkerAndStraightensAgain
    Map3dRoadGl.AClickBesideTheSentryOnTheHillWalksToTheTileUnderTheCursor
    Map3dRoadGl.TheChasmFillsWithHazeAndSnowFalls
    Map3dRoadGl.TheMapEditorsFilesReachTheSceneAndTheServer
    Map3dRoadGl.WithTheViewTurnedTheWKeyWalksUpTheScreen
    MarkerRoadGl.TheQuestOfficerIsAGoldBadgeOnTheTurningMinimapAndADotOnTheFlatOne
    EffectsRoadGl.AFireOnThe3dMapSetsTheHousesWindowsBurning)
  set_tests_properties(${name} PROPERTIES PROCESSORS 4)
endforeach()
