<html>
<head><title>%desc%</title></head>
<body>
$HEADER
<h1>News of 2026</h1>
<p>$PHOTO</p>
<p>A new page in the news folder. Older news: $ARCHIVE.</p>
<p class='footer'>Generated %date% from %file%.</p>
</body>
</html>
