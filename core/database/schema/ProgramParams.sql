CREATE TABLE [ProgramParams] (
  [ID] INTEGER PRIMARY KEY,
  [PlayMode] INTEGER,
  [HeartInterval] INTEGER,
  [StartDateTime] DATETIME,
  [EndDateTime] DATETIME,
  [PlayWeekDays] INTEGER,
  [EnabledDynamicBackground] TINYINT,
  [DynamicBackgroundStyle] INTEGER,
  [DynamicBackgroundSpeed] INTEGER,
  [BackgroundMode] tinyint,
  [BackgroundImage] BLOB,
  [BackgroundImageFileName] VARCHAR(255),
  [BackgroundImageStyle] tinyint,
  [BackgroundColor] bigint,
  [BackgroundMusicVolume] INTEGER
)
