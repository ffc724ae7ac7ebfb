<html>
<head><title>%desc%</title></head>
<body>
$HEADER
<h1>Older news</h1>
<p>Nothing much happened before 2026. See $NEWS26.</p>
<p class='footer'>Generated %date% from %file%.</p>
</body>
</html>
